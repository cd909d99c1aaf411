// The schedule's stored form: a valid record gives the schedule back; anything another program, an
// older build or a hand may have left is ignored as a whole; what is written reads back the same.
#include <gtest/gtest.h>

#include <optional>

#include "settings/stored_schedule.h"

namespace settings {
namespace {

constexpr double At(int hour, int minute, double second = 0.0) {
  return ((hour * 60 + minute) * 60 + second) / 86400.0;
}

const StoredValue kMissing{};
const StoredValue kForeign{.kind = StoredValue::Kind::Foreign, .number = 600};

StoredValue N(std::uint32_t n) {
  return StoredValue::Of(n);
}

TEST(StoredSchedule, AValidRecordGivesTheScheduleBack) {
  struct Case {
    const char* name;
    StoredSchedule stored;
    engine::Horario expected;
  };
  const Case cases[] = {
      {"in force", {N(540), N(1080), N(1)}, {At(9, 0), At(18, 0), true}},
      {"out of force", {N(540), N(1080), N(0)}, {At(9, 0), At(18, 0), false}},
      {"across midnight", {N(1320), N(360), N(1)}, {At(22, 0), At(6, 0), true}},
      {"the day's first and last minutes", {N(0), N(1439), N(1)}, {At(0, 0), At(23, 59), true}},
      {"equal bounds", {N(600), N(600), N(1)}, {At(10, 0), At(10, 0), true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScheduleFrom(c.stored), c.expected);
  }
}

TEST(StoredSchedule, AnythingMissingForeignOrOutOfRangeIsIgnoredAsAWhole) {
  struct Case {
    const char* name;
    StoredSchedule stored;
  };
  const Case cases[] = {
      {"nothing stored", {}},
      {"Desde missing", {kMissing, N(1080), N(1)}},
      {"Hasta missing", {N(540), kMissing, N(1)}},
      {"Habilitado missing", {N(540), N(1080), kMissing}},
      {"Desde foreign", {kForeign, N(1080), N(1)}},
      {"Hasta foreign", {N(540), kForeign, N(1)}},
      {"Habilitado foreign", {N(540), N(1080), kForeign}},
      {"Desde a day's minutes", {N(1440), N(1080), N(1)}},
      {"Hasta a day's minutes", {N(540), N(1440), N(1)}},
      {"Desde all ones (-1 as a DWORD)", {N(0xFFFFFFFF), N(1080), N(1)}},
      {"Hasta far beyond", {N(540), N(0x80000000), N(0)}},
      {"Habilitado 2", {N(540), N(1080), N(2)}},
      {"Habilitado all ones", {N(540), N(1080), N(0xFFFFFFFF)}},
      {"all three foreign", {kForeign, kForeign, kForeign}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ScheduleFrom(c.stored), std::nullopt);
  }
}

TEST(StoredSchedule, WhatIsWrittenIsWholeMinutesAndReadsBackTheSame) {
  struct Case {
    const char* name;
    engine::Horario horario;
    std::uint32_t desde, hasta, habilitado;
  };
  const Case cases[] = {
      {"in force", {At(9, 0), At(18, 0), true}, 540, 1080, 1},
      {"out of force", {At(22, 0), At(6, 0), false}, 1320, 360, 0},
      // A picker's time carries the seconds of the moment it was set; a bound a hair below a
      // minute, computed as a fraction, stays in that minute.
      {"seconds dropped", {At(10, 23, 45.5), At(23, 59, 59.999), true}, 623, 1439, 1},
      {"a hair below 22:00", {(22 * 60) / 1440.0 - 1e-12, 0.0, false}, 1320, 0, 0},
      {"after Deshabilitar", {}, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredSchedule stored = ToStore(c.horario);
    EXPECT_EQ(stored.desde, N(c.desde));
    EXPECT_EQ(stored.hasta, N(c.hasta));
    EXPECT_EQ(stored.habilitado, N(c.habilitado));
    EXPECT_EQ(ScheduleFrom(stored), (engine::Horario{.desde = engine::MinutoEntero(c.horario.desde),
                                                     .hasta = engine::MinutoEntero(c.horario.hasta),
                                                     .habilitado = c.horario.habilitado}));
  }
}

}  // namespace
}  // namespace settings
