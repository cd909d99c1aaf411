// The hotkey as the settings store keeps it: one 32-bit number, the system's hotkey control's own
// value (the virtual key in the low byte, the HOTKEYF_* modifiers Shift 1, Ctrl 2, Alt 4 and
// extended key 8 in the next). Reading trusts nothing: any other number is no hotkey.
#pragma once

#include <cstdint>

namespace settings {

// The hotkey in `stored`, or 0 (none) when it is not one: a key outside 1..254, a modifier bit
// beyond the four, or anything above 16 bits. Nor is a key without Ctrl or Alt, alone or with
// Shift, other than F1..F24: held, it would be taken from whatever the user types in any program,
// and the hotkey window never gives one (it adds Ctrl+Alt to such a key).
std::uint16_t HotkeyFrom(std::uint32_t stored);

}  // namespace settings
