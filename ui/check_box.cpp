/*
 * Keeps the tick in two places: `checked_` holds it while there is no window, the system control
 * afterwards. CreateHandle seeds the window from the field, Checked reads whichever is current,
 * and Command copies the window's state back after a click.
 */
#include "ui/check_box.h"

#include <commctrl.h>

#include "base/error.h"

namespace ui {

CheckBox::CheckBox(Container& parent, const CheckBoxDesc& desc)
    : WinControl(nullptr, &parent, desc), checked_(desc.checked) {
  PlaceInParent();
}

HWND CheckBox::CreateHandle(HWND parent, const RECT& pixels) {
  // The local handle is used throughout, since Realize stores it in the control only after this
  // returns.
  HWND hwnd = base::Check(
      ::CreateWindowExW(0, WC_BUTTONW, Caption().c_str(),
                        WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | BS_AUTOCHECKBOX, pixels.left,
                        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                        nullptr, ::GetModuleHandleW(nullptr), nullptr),
      "CreateWindowExW(BUTTON, BS_AUTOCHECKBOX)");
  ::SendMessageW(hwnd, BM_SETCHECK, checked_ ? BST_CHECKED : BST_UNCHECKED, 0);
  return hwnd;
}

bool CheckBox::Checked() const {
  HWND hwnd = Handle();
  return hwnd ? ::SendMessageW(hwnd, BM_GETCHECK, 0, 0) == BST_CHECKED : checked_;
}

// Writes both copies; BM_SETCHECK sends no BN_CLICKED, so Command does not run.
void CheckBox::SetChecked(bool checked) {
  checked_ = checked;
  if (HWND hwnd = Handle()) {
    ::SendMessageW(hwnd, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}

void CheckBox::Command(WORD code) {
  if (code != BN_CLICKED) return;
  // The system has toggled it already; the state is kept for a window made again later.
  checked_ = Checked();
  Click();
}

}  // namespace ui
