// The schedule as the settings store keeps it: three 32-bit numbers, the two bounds in minutes of
// the day and whether it is in force. Reading trusts nothing that another program, an older build
// or a user's hand may have left there: anything but three numbers of the right type and range is
// ignored as a whole, and the program starts as if nothing were stored.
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
};

inline constexpr std::uint32_t kMinutesPerDay = 24 * 60;

// The schedule kept in `stored`, or nothing when any of the three is missing, foreign or out of
// range (bounds 0..1439, in force 0 or 1).
std::optional<engine::Horario> ScheduleFrom(const StoredSchedule& stored);

// What to keep: the bounds as the whole minutes they fall in, and whether it is in force.
StoredSchedule ToStore(const engine::Horario& horario);

}  // namespace settings
