// A windowless picture, painted by its parent: PNG with alpha or 24-bit BMP at its own size or
// fitted proportionally, scaled with a good filter once per size, drawn transparently where asked.
// PictureView is the drawing itself, shared with the image buttons (image_button.h).
#pragma once

#include <memory>

#include "ui/layout.h"
#include "ui/picture.h"
#include "ui/window.h"

namespace ui {

struct ImageDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  bool autoSize = false;  // the picture's own size at 96 DPI
  PictureSource picture{};
  bool proportional = false;  // fitted when larger than the control, keeping its aspect
  bool transparent = false;   // alpha (PNG) or the bottom-left colour (BMP) shows through
  NotifyEvent onClick{};
  NotifyEvent onDblClick{};
};

// A description's picture, placed in a control's bounds.
class PictureView {
 public:
  template <class Desc>
  explicit PictureView(const Desc& desc)
      : PictureView(desc.picture, desc.proportional, desc.transparent) {}
  PictureView(const PictureSource& source, bool proportional, bool transparent);
  const Picture* Get() const noexcept { return picture_.get(); }
  // Where the picture lies within `bounds` at `dpi`.
  RECT Rect(const RECT& bounds, UINT dpi) const noexcept;
  // Draws it there, cut at the bounds' edges.
  void Draw(HDC dc, const RECT& bounds, UINT dpi) const;

 private:
  std::shared_ptr<const Picture> picture_;
  bool proportional_;
  // A PNG's alpha always shows through; a transparent BMP is keyed on its corner colour.
  bool colorKeyed_;
};

// The description with an auto-sized image's size set to its picture's.
ImageDesc SizedToPicture(ImageDesc desc, const Picture* picture);

class Image : public Control {
 public:
  Image(Container& parent, const ImageDesc& desc);

  // Where the picture is drawn within the control, in the parent's pixels.
  RECT PictureRect() const noexcept { return view_.Rect(BoundsRect(), Dpi()); }

 protected:
  void Draw(HDC dc) override { view_.Draw(dc, BoundsRect(), Dpi()); }

 private:
  Image(Container& parent, const ImageDesc& desc, PictureView view);

  PictureView view_;
};

}  // namespace ui
