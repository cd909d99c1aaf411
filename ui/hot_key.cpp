#include "ui/hot_key.h"

#include <commctrl.h>

#include "base/error.h"

namespace ui {

HotKey::HotKey(Container& parent, const HotKeyDesc& desc)
    : WinControl(nullptr, &parent, desc), OnChange(desc.onChange) {
  PlaceInParent();
}

HWND HotKey::CreateHandle(HWND parent, const RECT& pixels) {
  HWND hwnd = base::Check(
      ::CreateWindowExW(0, HOTKEY_CLASSW, Caption().c_str(),
                        WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | WS_BORDER, pixels.left,
                        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                        nullptr, ::GetModuleHandleW(nullptr), nullptr),
      "CreateWindowExW(HOTKEY_CLASS)");
  // A key alone or with Shift alone would be taken from every program's typing: such a
  // combination gets Ctrl+Alt instead, as the control offers.
  ::SendMessageW(hwnd, HKM_SETRULES, HKCOMB_NONE | HKCOMB_S, HOTKEYF_CONTROL | HOTKEYF_ALT);
  ::SendMessageW(hwnd, HKM_SETHOTKEY, value_, 0);
  return hwnd;
}

std::uint16_t HotKey::Value() const {
  HWND hwnd = Handle();
  return hwnd ? static_cast<std::uint16_t>(::SendMessageW(hwnd, HKM_GETHOTKEY, 0, 0)) : value_;
}

void HotKey::SetValue(std::uint16_t value) {
  value_ = value;
  if (HWND hwnd = Handle()) ::SendMessageW(hwnd, HKM_SETHOTKEY, value, 0);
}

void HotKey::Command(WORD code) {
  if (code == EN_CHANGE && OnChange) OnChange(*this);
}

}  // namespace ui
