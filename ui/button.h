// A push button: the system's BUTTON control. A cancel button is pressed by Esc anywhere in its
// form (also when no control has the focus); a default button by Enter in a control of its form
// that is no button.
#pragma once

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

struct ButtonDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  bool visible = true;
  bool enabled = true;
  int tabOrder = -1;       // -1: after those with an order, in declaration order
  bool cancel = false;     // Esc presses it
  bool isDefault = false;  // Enter presses it while the focus is on a control that is no button
  bool wordWrap = false;   // the caption may wrap
  NotifyEvent onClick{};
};

class Button : public WinControl {
 public:
  Button(Container& parent, const ButtonDesc& desc);
  bool Cancel() const noexcept { return cancel_; }
  bool Default() const noexcept { return default_; }

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void Command(WORD code) override;

 private:
  bool cancel_;
  bool default_;
  bool wordWrap_;
};

}  // namespace ui
