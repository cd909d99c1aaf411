// A windowless picture, painted by its parent: PNG with alpha or 24-bit BMP at its own size or
// fitted proportionally, scaled with a good filter once per size, drawn transparently where asked.
#pragma once

#include <memory>

#include "ui/picture.h"
#include "ui/window.h"

namespace ui {

class Image : public Control {
 public:
  Image(Component* owner, Container* parent, const ControlLayout& desc);

  // Where the picture is drawn within the control, in the parent's pixels.
  RECT PictureRect() const noexcept;

 protected:
  void Draw(HDC dc) override;

 private:
  Image(Component* owner, Container* parent, const ControlLayout& desc,
        std::shared_ptr<const Picture> picture);

  std::shared_ptr<const Picture> picture_;
  bool proportional_;
  // A PNG's alpha always shows through; a transparent BMP is keyed on its corner colour.
  bool colorKeyed_;
};

}  // namespace ui
