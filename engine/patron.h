// The blink signal and the cycle's timing: DESPIERTA in Morse code on the mascot's eye lights.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>

namespace engine {

// Blink elements.
inline constexpr std::int32_t Punto = 1;  // short flash
inline constexpr std::int32_t Raya = 2;   // long flash
inline constexpr std::int32_t Pausa = 3;  // gap between letters, lights dark

// D E S P I E R T A, letters separated by Pausa; the last letter has no closing gap.
inline constexpr std::array<std::int32_t, 28> PatronParpadeo = {
    2, 1, 1, 3, 1, 3, 1, 1, 1, 3, 1, 2, 2, 1, 3, 1, 1, 3, 1, 3, 1, 2, 1, 3, 2, 3, 1, 2};

inline constexpr std::chrono::milliseconds kWaitAfterKeys{4000};
inline constexpr std::chrono::milliseconds kShortFlash{1200};  // also every gap
inline constexpr std::chrono::milliseconds kLongFlash{2400};

// The synthetic key: F15, which no keyboard has and no program listens to.
inline constexpr std::uint8_t kVkF15 = 0x7E;
inline constexpr std::uint8_t kScanF15 = 0x45;
inline constexpr std::uint32_t kKeyExtended = 0x1;  // KEYEVENTF_EXTENDEDKEY
inline constexpr std::uint32_t kKeyUp = 0x2;        // KEYEVENTF_KEYUP

}  // namespace engine
