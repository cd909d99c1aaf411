// A windowless text, painted by its parent in the control's font (with the font's quality),
// optionally word-wrapped at the control's width.
#pragma once

#include "ui/window.h"

namespace ui {

class Label : public Control {
 public:
  Label(Component* owner, Container* parent, const ControlLayout& desc);
  bool WordWrap() const noexcept { return wordWrap_; }

 protected:
  void Draw(HDC dc) override;
  void CaptionChanged() override;

 private:
  bool wordWrap_;
  bool autoSize_;
  TextAlign alignment_;
};

}  // namespace ui
