// A push button: the system's BUTTON control. A cancel button is pressed by Esc anywhere in its
// form (also when no control has the focus).
#pragma once

#include "ui/window.h"

namespace ui {

class Button : public WinControl {
 public:
  Button(Component* owner, Container* parent, const ControlLayout& desc);
  bool Cancel() const noexcept { return cancel_; }

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void Command(WORD code) override;

 private:
  bool cancel_;
  bool wordWrap_;
};

}  // namespace ui
