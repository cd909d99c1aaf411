// The schedule as the settings store keeps it: four 32-bit numbers, the two bounds in minutes of
// the day, whether it is in force and the days chosen (bit 0 Monday … bit 6 Sunday). Reading
// trusts nothing that another program, an older build or a user's hand may have left there:
// anything but numbers of the right type and range is ignored as a whole, and the program starts
// as if nothing were stored. The days alone may be missing, as an older build leaves them: every
// day, as that build meant.
#pragma once

#include <cstdint>
#include <optional>

#include "engine/horario.h"

namespace settings {

// One value as the store found it.
struct StoredValue {
  enum class Kind { Missing, Foreign, Number };  // Foreign: there, of another type or size
  Kind kind = Kind::Missing;
  std::uint32_t number = 0;

  static StoredValue Of(std::uint32_t n) { return {.kind = Kind::Number, .number = n}; }
  friend bool operator==(const StoredValue&, const StoredValue&) = default;
};

struct StoredSchedule {
  StoredValue desde;
  StoredValue hasta;
  StoredValue habilitado;
  StoredValue dias = {};  // missing in an older build's record
};

inline constexpr std::uint32_t kMinutesPerDay = 24 * 60;

// The schedule kept in `stored`, or nothing when any of the four is foreign or out of range
// (bounds 0..1439, in force 0 or 1, days 0..127) or any but the days is missing.
std::optional<engine::Horario> ScheduleFrom(const StoredSchedule& stored);

// What to keep: the bounds as the whole minutes they fall in, whether it is in force, the days.
StoredSchedule ToStore(const engine::Horario& horario);

}  // namespace settings
