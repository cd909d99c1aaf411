#include "shell/hotkey.h"

#include <commctrl.h>

#include <utility>

#include "base/ids.h"

namespace shell {
namespace {

// The hotkey control's modifiers as RegisterHotKey takes them. A held combination repeats no
// press: one press, one switch.
UINT Modifiers(std::uint16_t combination) {
  const UINT flags = combination >> 8;
  UINT modifiers = MOD_NOREPEAT;
  if (flags & HOTKEYF_SHIFT) modifiers |= MOD_SHIFT;
  if (flags & HOTKEYF_CONTROL) modifiers |= MOD_CONTROL;
  if (flags & HOTKEYF_ALT) modifiers |= MOD_ALT;
  return modifiers;
}

}  // namespace

Hotkey::Hotkey(ui::AppContext& app, std::function<void()> pressed)
    : pressed_(std::move(pressed)),
      inbox_(app, kHotkeyWindowName, [this](UINT msg, WPARAM wparam, LPARAM lparam) {
        return HandleMessage(msg, wparam, lparam);
      }) {}

Hotkey::~Hotkey() {
  if (held_) ::UnregisterHotKey(inbox_.Handle(), ids::kToggleHotkey);
}

bool Hotkey::Register(std::uint16_t combination) {
  const UINT key = combination & 0xFF;
  if (::RegisterHotKey(inbox_.Handle(), ids::kToggleHotkey, Modifiers(combination), key)) {
    return true;
  }
  // Windows Vista knows no MOD_NOREPEAT: there a held combination repeats, and is held all the
  // same. A combination someone holds is refused either way.
  if (::GetLastError() == ERROR_HOTKEY_ALREADY_REGISTERED) return false;
  return ::RegisterHotKey(inbox_.Handle(), ids::kToggleHotkey,
                          Modifiers(combination) & ~UINT{MOD_NOREPEAT}, key) != FALSE;
}

void Hotkey::Restore(std::uint16_t combination) {
  chosen_ = combination;
  static_cast<void>(Set(combination));
}

bool Hotkey::Choose(std::uint16_t combination) {
  if (!Set(combination)) return false;
  chosen_ = combination;
  chosenChanged_.Notify();
  return true;
}

engine::Subscription Hotkey::ObserveChoice(std::function<void()> changed) {
  return chosenChanged_.Add(std::move(changed));
}

bool Hotkey::Set(std::uint16_t combination) {
  if (combination == held_) return true;
  // One id, one registration: the old one goes first, and comes back if the new one is refused.
  if (held_) ::UnregisterHotKey(inbox_.Handle(), ids::kToggleHotkey);
  if (combination == 0 || Register(combination)) {
    held_ = combination;
    return true;
  }
  if (held_ && !Register(held_)) held_ = 0;  // taken meanwhile by another program
  return false;
}

std::optional<LRESULT> Hotkey::HandleMessage(UINT msg, WPARAM wparam, LPARAM) {
  if (msg != WM_HOTKEY || static_cast<int>(wparam) != ids::kToggleHotkey) return std::nullopt;
  if (held_ && pressed_) pressed_();
  return 0;
}

}  // namespace shell
