#include "settings/stored_hotkey.h"

namespace settings {
namespace {

// The hotkey control's modifiers and the virtual keys of the function keys (HOTKEYF_CONTROL,
// HOTKEYF_ALT, VK_F1 and VK_F24 in the system's headers).
constexpr std::uint32_t kControl = 0x02;
constexpr std::uint32_t kAlt = 0x04;
constexpr std::uint32_t kF1 = 0x70;
constexpr std::uint32_t kF24 = 0x87;

}  // namespace

std::uint16_t HotkeyFrom(std::uint32_t stored) {
  const std::uint32_t key = stored & 0xFF;
  const std::uint32_t modifiers = stored >> 8;
  if (key == 0 || key == 0xFF || modifiers > 0x0F) return 0;
  // Letters, digits, punctuation, the editing and moving keys and the keypad all type or act in
  // the program that has the focus; only the function keys are left to a program-wide hotkey.
  if ((modifiers & (kControl | kAlt)) == 0 && (key < kF1 || key > kF24)) return 0;
  return static_cast<std::uint16_t>(stored);
}

}  // namespace settings
