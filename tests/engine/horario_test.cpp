// The schedule as a value: the check at the window's boundaries, across midnight and with equal
// bounds, on the days chosen, and the whole minutes that the pickers stand for.
#include <gtest/gtest.h>

#include "engine/horario.h"

namespace engine {
namespace {

// A time of day as a fraction of 86400 seconds: At(6, 0) is 21600 / 86400 = 0.25 and At(18, 0) is
// 0.75. Seconds may be fractional, which lets a case sit a millisecond before a bound.
constexpr double At(int hour, int minute, double second = 0.0) {
  return ((hour * 60 + minute) * 60 + second) / 86400.0;
}

// Counts from Monday as 0 to Sunday as 6. The order matters: the values index kDiaNames, select a
// bit through DiaBit and serve as the day of a moment.
enum Dia { kLun, kMar, kMie, kJue, kVie, kSab, kDom };
constexpr const char* kDiaNames[] = {"lun", "mar", "mié", "jue", "vie", "sáb", "dom"};

// Each row pairs a schedule and a time with the present state. A change is expected only when the
// schedule is in force and the state is wrong for that time; the start belongs to the window and
// the end does not.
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
  // Equal bounds make an empty window, not a whole day: even at 10:00 exactly an active program is
  // told to stop.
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
  // With every day chosen (as each of these) the day makes no difference.
  for (int dia = kLun; dia <= kDom; ++dia) {
    for (const Case& c : cases) {
      // Each row runs seven times, so a failure must name the day as well as the case.
      SCOPED_TRACE(::testing::Message() << c.name << ", " << kDiaNames[dia]);
      EXPECT_EQ(ComprobarHorario(c.horario, {dia, c.now}, c.activo), c.expected);
    }
  }
}

// For a window across midnight, the hours before its end belong to the day before. With 22:00 to
// 06:00 on Friday alone, Saturday 03:00 is inside because Friday's bit is set, while Friday 03:00
// is outside because it would need Thursday's. Monday looks back to Sunday, from 6 to 0 across the
// week's end.
TEST(HorarioTest, TheWindowRunsOnlyOnTheDaysChosenAndBelongsToTheDayItStarts) {
  struct Case {
    const char* name;
    double desde, hasta;
    Dias dias;
    Momento now;
    bool dentro;
  };
  // One bit per day, joined with |, so a set of days fits in one value and 0 is the empty set.
  const Dias laborables = DiaBit(kLun) | DiaBit(kMar) | DiaBit(kMie) | DiaBit(kJue) | DiaBit(kVie);
  const Dias viernes = DiaBit(kVie);
  const Dias domingo = DiaBit(kDom);
  const Dias lunes = DiaBit(kLun);
  const double nueve = At(9, 0), seis = At(18, 0), diez = At(22, 0), amanecer = At(6, 0);
  const Case cases[] = {
      {"office hours, working day", nueve, seis, laborables, {kMie, At(12, 0)}, true},
      {"office hours, Friday's last second", nueve, seis, laborables, {kVie, At(17, 59, 59)}, true},
      {"office hours, Saturday", nueve, seis, laborables, {kSab, At(12, 0)}, false},
      {"office hours, Sunday", nueve, seis, laborables, {kDom, At(12, 0)}, false},
      {"office hours, Monday's start", nueve, seis, laborables, {kLun, nueve}, true},
      {"only Friday, Thursday", nueve, seis, viernes, {kJue, At(12, 0)}, false},
      // 22:00-06:00 with only Friday: from Friday 22:00 to Saturday 06:00.
      {"Friday night, at its start", diez, amanecer, viernes, {kVie, diez}, true},
      {"Friday night, before it", diez, amanecer, viernes, {kVie, At(21, 59, 59)}, false},
      {"Friday night, Saturday after midnight", diez, amanecer, viernes, {kSab, 0.0}, true},
      {"Friday night, Saturday 05:59", diez, amanecer, viernes, {kSab, At(5, 59, 59)}, true},
      {"Friday night, Saturday at its end", diez, amanecer, viernes, {kSab, amanecer}, false},
      {"Friday night, Saturday night", diez, amanecer, viernes, {kSab, At(23, 0)}, false},
      {"Friday night, Friday early (Thursday's)", diez, amanecer, viernes, {kVie, At(3, 0)}, false},
      {"Friday night, Thursday night", diez, amanecer, viernes, {kJue, At(23, 0)}, false},
      // The week wraps: Sunday's night runs into Monday, and Monday's early hours are Sunday's.
      {"Sunday night, Sunday", diez, amanecer, domingo, {kDom, At(23, 0)}, true},
      {"Sunday night, Monday early", diez, amanecer, domingo, {kLun, At(3, 0)}, true},
      {"Sunday night, Monday night", diez, amanecer, domingo, {kLun, At(23, 0)}, false},
      {"Sunday night, Sunday early (Saturday's)", diez, amanecer, domingo, {kDom, At(3, 0)}, false},
      {"Monday night, Monday early (Sunday's)", diez, amanecer, lunes, {kLun, At(3, 0)}, false},
      {"Monday night, Tuesday early", diez, amanecer, lunes, {kMar, At(3, 0)}, true},
      // No day chosen: never inside.
      {"no day, office hours", nueve, seis, 0, {kMie, At(12, 0)}, false},
      {"no day, night", diez, amanecer, 0, {kSab, At(3, 0)}, false},
      {"equal bounds, every day", diez, diez, kTodosLosDias, {kMie, diez}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Asks about the window alone: neither habilitado nor the present state takes part, unlike in
    // ComprobarHorario.
    EXPECT_EQ(DentroDeVentana(c.now, c.desde, c.hasta, c.dias), c.dentro);
  }
}

TEST(HorarioTest, InForceWithNoDayChosenTheCheckHoldsTheProgramInactive) {
  // Midday lies well within these bounds, so only the empty set of days can put it outside.
  const Horario ninguno{.desde = At(0, 0), .hasta = At(23, 59), .habilitado = true, .dias = 0};
  for (int dia = kLun; dia <= kDom; ++dia) {
    SCOPED_TRACE(kDiaNames[dia]);
    EXPECT_EQ(ComprobarHorario(ninguno, {dia, At(12, 0)}, true), Cambio::Desactivar);
    // Already inactive, so there is nothing to ask for; a repeated check stays quiet.
    EXPECT_EQ(ComprobarHorario(ninguno, {dia, At(12, 0)}, false), Cambio::Ninguno);
  }
}

// Seconds are dropped, not rounded: 22:00:59.999 stays 22:00. The exception is a value a hair
// under a minute, such as 22:00 less 1e-12 of a day (under a ten-millionth of a second), which
// counts as that minute and not as 21:59. Results stay between 00:00 and 23:59, so 1.0 gives 23:59
// and a negative time gives 0.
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
    // Compares doubles exactly, with no tolerance, so MinutoEntero must yield the very value At
    // computes for that minute. Horario values built from either can then be compared with ==.
    EXPECT_EQ(MinutoEntero(c.time), c.expected);
  }
}

}  // namespace
}  // namespace engine
