/*
 * Converts the schedule between stored numbers and engine::Horario, whose bounds are fractions of
 * a day. Loading checks all four values before it converts any.
 */
#include "settings/stored_schedule.h"

#include <cmath>

namespace settings {
namespace {

bool InRange(const StoredValue& v, std::uint32_t limit) {
  return v.kind == StoredValue::Kind::Number && v.number < limit;
}

// 1080 minutes give 0.75, three quarters of the day.
double FromMinutes(std::uint32_t minutes) {
  return static_cast<double>(minutes) / kMinutesPerDay;
}

std::uint32_t ToMinutes(double time) {
  // The product may land a hair off a whole number, so it is rounded: a plain cast would turn
  // 1079.9999 into 1079.
  return static_cast<std::uint32_t>(std::llround(engine::MinutoEntero(time) * kMinutesPerDay));
}

}  // namespace

std::optional<engine::Horario> ScheduleFrom(const StoredSchedule& stored) {
  // Only a missing value means every day; a foreign one fails InRange below and refuses the whole
  // schedule.
  const bool sinDias = stored.dias.kind == StoredValue::Kind::Missing;
  if (!InRange(stored.desde, kMinutesPerDay) || !InRange(stored.hasta, kMinutesPerDay) ||
      !InRange(stored.habilitado, 2) || !(sinDias || InRange(stored.dias, 1u << 7))) {
    return std::nullopt;
  }
  return engine::Horario{
      .desde = FromMinutes(stored.desde.number),
      .hasta = FromMinutes(stored.hasta.number),
      .habilitado = stored.habilitado.number == 1,
      .dias = sinDias ? engine::kTodosLosDias : static_cast<engine::Dias>(stored.dias.number)};
}

StoredSchedule ToStore(const engine::Horario& horario) {
  return {.desde = StoredValue::Of(ToMinutes(horario.desde)),
          .hasta = StoredValue::Of(ToMinutes(horario.hasta)),
          .habilitado = StoredValue::Of(horario.habilitado ? 1 : 0),
          .dias = StoredValue::Of(horario.dias & engine::kTodosLosDias)};
}

}  // namespace settings
