// The schedule as a value: the check at the window's boundaries, across midnight and with equal
// bounds, and the whole minutes that the pickers stand for.
#include <gtest/gtest.h>

#include "engine/horario.h"

namespace engine {
namespace {

constexpr double At(int hour, int minute, double second = 0.0) {
  return ((hour * 60 + minute) * 60 + second) / 86400.0;
}

TEST(HorarioTest, TheCheckAsksForAChangeOnlyWhereTheStateDiffersFromTheWindow) {
  struct Case {
    const char* name;
    Horario horario;
    double now;
    bool activo;
    Cambio expected;
  };
  const Horario office{.desde = At(9, 0), .hasta = At(18, 0), .habilitado = true};
  const Horario night{.desde = At(22, 0), .hasta = At(6, 0), .habilitado = true};
  const Horario empty{.desde = At(10, 0), .hasta = At(10, 0), .habilitado = true};
  const Horario outOfForce{.desde = At(9, 0), .hasta = At(18, 0), .habilitado = false};
  const Case cases[] = {
      {"out of force, inside, inactive", outOfForce, At(12, 0), false, Cambio::Ninguno},
      {"out of force, outside, active", outOfForce, At(20, 0), true, Cambio::Ninguno},
      {"just before the start", office, At(8, 59, 59.999), true, Cambio::Desactivar},
      {"at the start", office, At(9, 0), false, Cambio::Activar},
      {"inside, already active", office, At(12, 0), true, Cambio::Ninguno},
      {"just before the end", office, At(17, 59, 59.999), false, Cambio::Activar},
      {"at the end", office, At(18, 0), true, Cambio::Desactivar},
      {"after, already inactive", office, At(23, 0), false, Cambio::Ninguno},
      {"overnight, before midnight", night, At(23, 30), false, Cambio::Activar},
      {"overnight, at its start", night, At(22, 0), false, Cambio::Activar},
      {"overnight, at midnight", night, 0.0, false, Cambio::Activar},
      {"overnight, just before its end", night, At(5, 59, 59.999), false, Cambio::Activar},
      {"overnight, at its end", night, At(6, 0), true, Cambio::Desactivar},
      {"overnight, midday", night, At(12, 0), true, Cambio::Desactivar},
      {"equal bounds, at them", empty, At(10, 0), true, Cambio::Desactivar},
      {"equal bounds, inactive", empty, At(10, 0, 30), false, Cambio::Ninguno},
      {"after Deshabilitar", Horario{}, 0.0, true, Cambio::Ninguno},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ComprobarHorario(c.horario, c.now, c.activo), c.expected);
  }
}

TEST(HorarioTest, ABoundIsTheStartOfItsMinute) {
  struct Case {
    double time;
    double expected;
  } cases[] = {
      {At(10, 23, 45.5), At(10, 23)},
      {At(22, 0) - 1e-12, At(22, 0)},  // 22:00 computed as a fraction, a hair below
      {At(22, 0, 59.999), At(22, 0)},
      {0.0, 0.0},
      {At(23, 59, 59.9), At(23, 59)},
      {1.0, At(23, 59)},  // never the next day
      {-0.001, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    EXPECT_EQ(MinutoEntero(c.time), c.expected);
  }
}

}  // namespace
}  // namespace engine
