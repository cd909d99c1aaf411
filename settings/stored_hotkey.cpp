#include "settings/stored_hotkey.h"

namespace settings {

std::uint16_t HotkeyFrom(std::uint32_t stored) {
  const std::uint32_t key = stored & 0xFF;
  const std::uint32_t modifiers = stored >> 8;
  if (key == 0 || key == 0xFF || modifiers > 0x0F) return 0;
  return static_cast<std::uint16_t>(stored);
}

}  // namespace settings
