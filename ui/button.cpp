/*
 * Wraps the system's push button: the constructor keeps the style choices, CreateHandle turns them
 * into window styles, and Command turns the click notice into Click.
 */
#include "ui/button.h"

#include <commctrl.h>

#include "base/error.h"

namespace ui {

Button::Button(Container& parent, const ButtonDesc& desc)
    : WinControl(nullptr, &parent, desc),
      cancel_(desc.cancel),
      default_(desc.isDefault),
      wordWrap_(desc.wordWrap) {
  // Comes last and in this class: CreateHandle reads the flags set above, and a virtual call from
  // the base constructor would not reach it.
  PlaceInParent();
}

HWND Button::CreateHandle(HWND parent, const RECT& pixels) {
  DWORD style =
      WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | (default_ ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
  if (wordWrap_) style |= BS_MULTILINE;
  return base::Check(
      ::CreateWindowExW(0, WC_BUTTONW, Caption().c_str(), style, pixels.left, pixels.top,
                        pixels.right - pixels.left, pixels.bottom - pixels.top, parent, nullptr,
                        ::GetModuleHandleW(nullptr), nullptr),
      "CreateWindowExW(BUTTON)");
}

void Button::Command(WORD code) {
  if (code == BN_CLICKED) Click();
}

}  // namespace ui
