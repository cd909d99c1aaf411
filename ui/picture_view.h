// A picture placed in a control's bounds: PNG with alpha or 24-bit BMP at its own size or fitted
// proportionally, scaled with a good filter once per size, drawn transparently where asked. The
// image buttons and the images over them (image_button.h) draw their pictures with it.
#pragma once

#include <memory>

#include "ui/picture.h"

namespace ui {

// A description's picture, placed in a control's bounds.
class PictureView {
 public:
  // The picture comes from `pictures`.
  template <class Desc>
  PictureView(PictureCache& pictures, const Desc& desc)
      : PictureView(pictures, desc.picture, desc.proportional, desc.transparent) {}
  PictureView(PictureCache& pictures, const PictureSource& source, bool proportional,
              bool transparent);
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

}  // namespace ui
