// A check box: the system's BUTTON control with BS_AUTOCHECKBOX. The system toggles it on a click
// or Space and tells screen readers its name (the caption) and state; the control keeps the state
// before its window exists and reads it from the window after.
#pragma once

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

struct CheckBoxDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  bool visible = true;
  bool enabled = true;
  int tabOrder = -1;  // -1: after those with an order, in declaration order
  bool checked = false;
  NotifyEvent onClick{};  // after the user toggled it
};

class CheckBox : public WinControl {
 public:
  CheckBox(Container& parent, const CheckBoxDesc& desc);

  bool Checked() const;
  // Sets the state without running OnClick: only the user's toggles do.
  void SetChecked(bool checked);

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void Command(WORD code) override;

 private:
  bool checked_;
};

}  // namespace ui
