// The schedule's stored form: a valid record gives the schedule back (an older one without days as
// every day); anything another program, an older build or a hand may have left is ignored as a
// whole; what is written reads back the same.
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
      // Days: bit 0 Monday … bit 6 Sunday; an older build's record has none, meaning every day.
      {"no days stored: every day", {N(540), N(1080), N(1), kMissing}, {At(9, 0), At(18, 0), true}},
      {"working days", {N(540), N(1080), N(1), N(0x1F)}, {At(9, 0), At(18, 0), true, 0x1F}},
      {"only Sunday", {N(1320), N(360), N(0), N(0x40)}, {At(22, 0), At(6, 0), false, 0x40}},
      {"no day chosen", {N(540), N(1080), N(1), N(0)}, {At(9, 0), At(18, 0), true, 0}},
      {"every day", {N(540), N(1080), N(1), N(0x7F)}, {At(9, 0), At(18, 0), true, 0x7F}},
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
      {"Dias foreign", {N(540), N(1080), N(1), kForeign}},
      {"Dias with a bit beyond Sunday", {N(540), N(1080), N(1), N(0x80)}},
      {"Dias all ones", {N(540), N(1080), N(1), N(0xFFFFFFFF)}},
      {"Dias alone", {kMissing, kMissing, kMissing, N(0x1F)}},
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
    std::uint32_t desde, hasta, habilitado, dias;
  };
  const Case cases[] = {
      {"in force", {At(9, 0), At(18, 0), true}, 540, 1080, 1, 0x7F},
      {"out of force", {At(22, 0), At(6, 0), false}, 1320, 360, 0, 0x7F},
      // A picker's time carries the seconds of the moment it was set; a bound a hair below a
      // minute, computed as a fraction, stays in that minute.
      {"seconds dropped", {At(10, 23, 45.5), At(23, 59, 59.999), true}, 623, 1439, 1, 0x7F},
      {"a hair below 22:00", {(22 * 60) / 1440.0 - 1e-12, 0.0, false}, 1320, 0, 0, 0x7F},
      {"after Deshabilitar", {}, 0, 0, 0, 0x7F},
      {"working days", {At(9, 0), At(18, 0), true, 0x1F}, 540, 1080, 1, 0x1F},
      {"no day chosen", {At(9, 0), At(18, 0), true, 0}, 540, 1080, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const StoredSchedule stored = ToStore(c.horario);
    EXPECT_EQ(stored.desde, N(c.desde));
    EXPECT_EQ(stored.hasta, N(c.hasta));
    EXPECT_EQ(stored.habilitado, N(c.habilitado));
    EXPECT_EQ(stored.dias, N(c.dias));
    EXPECT_EQ(ScheduleFrom(stored), (engine::Horario{.desde = engine::MinutoEntero(c.horario.desde),
                                                     .hasta = engine::MinutoEntero(c.horario.hasta),
                                                     .habilitado = c.horario.habilitado,
                                                     .dias = c.horario.dias}));
  }
}

}  // namespace
}  // namespace settings
