// A windowless picture, painted by its parent: PNG with alpha or 24-bit BMP at its own size or
// fitted proportionally, scaled with a good filter once per size, drawn transparently where asked.
// PictureView is the drawing itself, shared with the image buttons (image_button.h).
#pragma once

#include <memory>

#include "ui/layout.h"
#include "ui/picture.h"
#include "ui/window.h"

namespace ui {

// A layout entry's picture, placed in a control's bounds.
class PictureView {
 public:
  explicit PictureView(const ControlLayout& desc);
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

// The entry with an auto-sized control's size set to its picture's.
ControlLayout SizedToPicture(ControlLayout desc, const Picture* picture);

class Image : public Control {
 public:
  Image(Component* owner, Container* parent, const ControlLayout& desc);

  // Where the picture is drawn within the control, in the parent's pixels.
  RECT PictureRect() const noexcept { return view_.Rect(BoundsRect(), Dpi()); }

 protected:
  void Draw(HDC dc) override { view_.Draw(dc, BoundsRect(), Dpi()); }

 private:
  Image(Component* owner, Container* parent, const ControlLayout& desc, PictureView view);

  PictureView view_;
};

}  // namespace ui
