// The schedule remembered between runs, on the real main window with the clock replaced and the
// tests' own registry key: it survives a restart and acts at once, anything damaged that is found
// there is ignored and overwritten by the next change, and a write that fails is reported once.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/handle.h"
#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "settings/registry_schedule.h"
#include "shell/tray.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/schedule_fixture.h"
#include "tests/win/support.h"
#include "ui/clock.h"

namespace {

using settings::StoredValue;
using tizmo_test::At;
using tizmo_test::ForgetTestPlace;
using tizmo_test::MainWindowTest;
using tizmo_test::ScheduleTest;

// Writes one value as any program could, with the registry's own API.
void Put(const settings::RegistryPlace& place, const wchar_t* name, DWORD type,
         std::vector<BYTE> data) {
  base::UniqueRegKey key;
  ASSERT_EQ(::RegCreateKeyExW(place.root, place.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                              KEY_SET_VALUE, nullptr, key.put(), nullptr),
            ERROR_SUCCESS);
  ASSERT_EQ(
      ::RegSetValueExW(key.get(), name, 0, type, data.data(), static_cast<DWORD>(data.size())),
      ERROR_SUCCESS);
}

std::vector<BYTE> Bytes(std::uint64_t value, std::size_t size) {
  std::vector<BYTE> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(value >> (8 * i));
  return bytes;
}

void PutNumber(const settings::RegistryPlace& place, const wchar_t* name, DWORD number) {
  Put(place, name, REG_DWORD, Bytes(number, sizeof(DWORD)));
}

class RememberedScheduleTest : public ScheduleTest {
 public:
  RememberedScheduleTest() { now_ = At(7, 30, 12.5); }

  // What the next start will read, each value as found.
  settings::StoredSchedule Kept() const { return Stored().Read(); }

  // The panel opened, its pickers set to [from, to) and "Habilitar" pressed.
  void Enable(int fromHour, int toHour) {
    form_->Image1DblClick(form_->Image1);
    UserSets(Panel().TimePicker1, fromHour, 0);
    UserSets(Panel().TimePicker2, toHour, 0);
    Click(Panel().BHabilitar);
  }
  // The pickers' minutes of the day, from their windows once the panel is shown.
  std::pair<int, int> PickersShown() {
    form_->Image1DblClick(form_->Image1);
    SYSTEMTIME from{}, to{};
    EXPECT_EQ(::SendMessageW(Panel().TimePicker1.Handle(), DTM_GETSYSTEMTIME, 0,
                             reinterpret_cast<LPARAM>(&from)),
              GDT_VALID);
    EXPECT_EQ(::SendMessageW(Panel().TimePicker2.Handle(), DTM_GETSYSTEMTIME, 0,
                             reinterpret_cast<LPARAM>(&to)),
              GDT_VALID);
    return {from.wHour * 60 + from.wMinute, to.wHour * 60 + to.wMinute};
  }
};

TEST_F(RememberedScheduleTest, EachChangeIsKeptAndTheNextStartShowsItAndActsAtOnce) {
  struct Case {
    const char* name;
    // After "Habilitar" 9:00 to 18:00 (22:00 to 06:00 when `overnight`), before closing.
    void (*then)(RememberedScheduleTest&);
    bool overnight;
    bool inForce;
    double restartAt;
    bool activeAtStart;
  };
  const Case cases[] = {
      {"Habilitar, restarted inside the window", [](RememberedScheduleTest&) {}, false, true,
       At(12, 0), true},
      {"Habilitar, restarted outside the window", [](RememberedScheduleTest&) {}, false, true,
       At(19, 0), false},
      {"Habilitar across midnight, restarted after it", [](RememberedScheduleTest&) {}, true, true,
       At(3, 0), true},
      {"Deshabilitar: the pickers' times, out of force",
       [](RememberedScheduleTest& t) {
         t.form_->Image1DblClick(t.form_->Image1);
         t.Click(t.Panel().BDeshabilitar);
       },
       false, false, At(12, 0), false},
      {"Activar by hand takes it out of force",
       [](RememberedScheduleTest& t) { t.Click(t.form_->Button1); }, false, false, At(12, 0),
       false},
      {"Desactivar by hand takes it out of force",
       [](RememberedScheduleTest& t) {
         t.now_ = At(12, 0);
         t.Look();
         t.Click(t.form_->Button2);
       },
       false, false, At(12, 0), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetTestPlace();
    now_ = At(7, 30, 12.5);
    Open();
    const int from = c.overnight ? 22 : 9, to = c.overnight ? 6 : 18;
    Enable(from, to);
    c.then(*this);
    const settings::StoredSchedule kept = Kept();
    EXPECT_EQ(kept.desde, StoredValue::Of(from * 60));
    EXPECT_EQ(kept.hasta, StoredValue::Of(to * 60));
    EXPECT_EQ(kept.habilitado, StoredValue::Of(c.inForce ? 1 : 0));
    EXPECT_EQ(kept.dias, StoredValue::Of(0x7F));
    form_.reset();

    now_ = c.restartAt;
    const std::size_t keys = seen_->KeyCount();
    Open();  // no tick of the timer yet
    const engine::Horario expected{At(from, 0), At(to, 0), c.inForce};
    EXPECT_EQ(Schedule(), expected);
    ExpectState(c.activeAtStart);
    if (c.activeAtStart) {
      EXPECT_EQ(form_->Panel1.Caption(),
                c.overnight ? L"Tizmo activo hasta las 06:00" : L"Tizmo activo hasta las 18:00")
          << "the schedule's window says until when";
    }
    Settle();
    EXPECT_EQ(seen_->KeyCount(), keys + (c.activeAtStart ? 2u : 0u)) << "the worker follows";
    EXPECT_EQ(PickersShown(), std::make_pair(from * 60, to * 60));
    form_.reset();
  }
}

// A start that never opens the panel: a choice by hand keeps the stored times it was started with.
TEST_F(RememberedScheduleTest, AChoiceByHandBeforeThePanelIsMadeKeepsTheStoredTimes) {
  ForgetTestPlace();
  Open();
  Enable(9, 18);
  form_.reset();

  now_ = At(12, 0);
  Open();
  ExpectState(true);
  Click(form_->Button2);
  const settings::StoredSchedule kept = Kept();
  EXPECT_EQ(kept.desde, StoredValue::Of(9 * 60));
  EXPECT_EQ(kept.hasta, StoredValue::Of(18 * 60));
  EXPECT_EQ(kept.habilitado, StoredValue::Of(0));
  EXPECT_EQ(PickersShown(), std::make_pair(9 * 60, 18 * 60));
}

// Times edited on the open panel but never applied are no choice: a change from elsewhere (the
// icon's menu, the buttons) keeps the times last chosen.
TEST_F(RememberedScheduleTest, TimesNeverAppliedAreNotKept) {
  Open();
  Enable(9, 18);
  form_->Image1DblClick(form_->Image1);
  UserSets(Panel().TimePicker1, 13, 15);
  UserSets(Panel().TimePicker2, 14, 45);
  Bandeja().Carry(shell::kActivar);
  const settings::StoredSchedule kept = Kept();
  EXPECT_EQ(kept.desde, StoredValue::Of(9 * 60));
  EXPECT_EQ(kept.hasta, StoredValue::Of(18 * 60));
  EXPECT_EQ(kept.habilitado, StoredValue::Of(0));
}

TEST_F(RememberedScheduleTest, AnythingDamagedIsIgnoredAndTheNextChangeWritesItClean) {
  struct Case {
    const char* name;
    const wchar_t* value;  // the damaged one; the others are a valid 9:00-18:00 in force
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {"Desde as text", L"Desde", REG_SZ, {'5', 0, '4', 0, '0', 0, 0, 0}},
      {"Hasta as a 64-bit number", L"Hasta", REG_QWORD, Bytes(1080, 8)},
      {"Habilitado as four raw bytes", L"Habilitado", REG_BINARY, Bytes(1, 4)},
      {"Desde as a two-byte DWORD", L"Desde", REG_DWORD, Bytes(540, 2)},
      {"Hasta as a big-endian DWORD", L"Hasta", REG_DWORD_BIG_ENDIAN, Bytes(1080, 4)},
      {"Desde a whole day of minutes", L"Desde", REG_DWORD, Bytes(1440, 4)},
      {"Hasta all ones", L"Hasta", REG_DWORD, Bytes(0xFFFFFFFF, 4)},
      {"Habilitado 2", L"Habilitado", REG_DWORD, Bytes(2, 4)},
      {"Habilitado empty", L"Habilitado", REG_DWORD, {}},
      {"Desde missing", nullptr, 0, {}},
      {"Dias as text", L"Dias", REG_SZ, {'3', 0, '1', 0, 0, 0}},
      {"Dias with a bit beyond Sunday", L"Dias", REG_DWORD, Bytes(0x80, 4)},
  };
  const settings::RegistryPlace place = tizmo_test::TestPlace();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetTestPlace();
    for (const auto& [name, number] : {std::pair{L"Desde", 540}, std::pair{L"Hasta", 1080},
                                       std::pair{L"Habilitado", 1}, std::pair{L"Dias", 0x7F}}) {
      if (c.value ? std::wstring(c.value) == name : std::wstring(name) == L"Desde") continue;
      PutNumber(place, name, static_cast<DWORD>(number));
    }
    if (c.value) Put(place, c.value, c.type, c.data);

    // Inside the window it would name: started as with nothing stored, inactive.
    now_ = At(12, 0, 30);
    Open();
    EXPECT_EQ(Schedule(), (engine::Horario{At(12, 0), At(12, 0), false}));
    ExpectState(false);
    EXPECT_EQ(PickersShown(), std::make_pair(12 * 60, 12 * 60));
    Look();
    ExpectState(false);

    // The next change replaces them all with clean numbers.
    Click(Panel().BHabilitar);
    const settings::StoredSchedule kept = Kept();
    EXPECT_EQ(kept.desde, StoredValue::Of(720));
    EXPECT_EQ(kept.hasta, StoredValue::Of(720));
    EXPECT_EQ(kept.habilitado, StoredValue::Of(1));
    EXPECT_EQ(kept.dias, StoredValue::Of(0x7F));
    EXPECT_TRUE(boxes_.Shown().empty());
    form_.reset();
  }
}

TEST_F(RememberedScheduleTest, AWriteThatFailsIsReportedOnceAndTheScheduleKeepsWorking) {
  // A key under a volatile one must be volatile too: the program's non-volatile key cannot be
  // made there, and every write fails as a real registry refuses it.
  const settings::RegistryPlace parent{HKEY_CURRENT_USER, tizmo_test::TestPlace().path + L"\\vol"};
  base::UniqueRegKey volatileKey;
  ASSERT_EQ(::RegCreateKeyExW(parent.root, parent.path.c_str(), 0, nullptr, REG_OPTION_VOLATILE,
                              KEY_READ, nullptr, volatileKey.put(), nullptr),
            ERROR_SUCCESS);
  place_ = {HKEY_CURRENT_USER, parent.path + L"\\Tizmo Vorneo"};
  now_ = At(12, 0);
  TFDaruzar& f = Open();

  // While the report is up its message loop runs the buttons: their changes fail as well, and
  // stack no second box.
  boxes_.WhileShown([this] { Click(form_->Button1); });
  Enable(9, 18);
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  const tizmo_test::Box& box = boxes_.Shown().front();
  EXPECT_EQ(box.owner, f.Handle());
  EXPECT_EQ(box.caption, L"Error");
  EXPECT_EQ(box.type & MB_ICONMASK, static_cast<UINT>(MB_ICONERROR));
  EXPECT_NE(box.text.find(L"horario"), std::wstring::npos);
  EXPECT_EQ(boxes_.MostOpenAtOnce(), 1);
  boxes_.WhileShown(nullptr);

  // The schedule in memory goes on: the "Activar" inside the box took it out of force.
  EXPECT_FALSE(Schedule().habilitado);
  Enable(9, 18);
  EXPECT_TRUE(Schedule().habilitado);
  now_ = At(19, 0);
  Look();
  ExpectState(false);
  now_ = At(10, 0);
  Look();
  ExpectState(true);
  f.Image1DblClick(f.Image1);
  Click(Panel().BDeshabilitar);
  Click(f.Button2);
  EXPECT_EQ(boxes_.Shown().size(), 1u) << "once per run";
  EXPECT_EQ(settings::RegistrySchedule(place_).Read().desde.kind, StoredValue::Kind::Missing);
}

// The programs listed, as stored: what the next start reads, or nothing when it is no list.
std::optional<std::wstring> ProgramsKept(const settings::RegistryPlace& place) {
  wchar_t data[512];
  DWORD bytes = sizeof data;
  DWORD type = 0;
  if (::RegGetValueW(place.root, place.path.c_str(), L"Programas", RRF_RT_ANY, &type, data,
                     &bytes) != ERROR_SUCCESS ||
      type != REG_MULTI_SZ) {
    return std::nullopt;
  }
  return std::wstring(data, bytes / sizeof(wchar_t));
}

std::vector<BYTE> Chars(std::wstring_view text) {
  const auto* bytes = reinterpret_cast<const BYTE*>(text.data());
  return std::vector<BYTE>(bytes, bytes + text.size() * sizeof(wchar_t));
}

TEST_F(RememberedScheduleTest, TheProgramsListedAreKeptAndAnythingDamagedIsIgnored) {
  using namespace std::string_literals;
  const settings::RegistryPlace place = tizmo_test::TestPlace();
  Put(place, L"Programas", REG_MULTI_SZ, Chars(L"a.exe\0b.exe\0\0"s));
  Open();
  EXPECT_EQ(Estado().Programas(), (std::vector<std::wstring>{L"a.exe", L"b.exe"}));
  ExpectState(false);

  Order({.accion = command::Accion::Vigilar, .nombre = L"c.exe"});
  EXPECT_EQ(ProgramsKept(place), L"a.exe\0b.exe\0c.exe\0\0"s);
  Order({.accion = command::Accion::Olvidar, .nombre = L"A.EXE"});
  EXPECT_EQ(ProgramsKept(place), L"b.exe\0c.exe\0\0"s);
  Order({.accion = command::Accion::Olvidar, .nombre = L"b.exe"});
  Order({.accion = command::Accion::Olvidar, .nombre = L"c.exe"});
  EXPECT_EQ(ProgramsKept(place), L"\0"s) << "an empty list, kept";
  form_.reset();

  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
  };
  const Case cases[] = {
      {"a name as text", REG_SZ, Chars(L"a.exe\0"s)},
      {"a path among them", REG_MULTI_SZ, Chars(L"a.exe\0C:\\b.exe\0\0"s)},
      {"an empty name among them", REG_MULTI_SZ, Chars(L"a.exe\0\0b.exe\0\0"s)},
      {"raw bytes", REG_BINARY, Bytes(0x61, 4)},
      {"half a character", REG_MULTI_SZ, {'a', 0, '.', 0, 'e', 0, 'x', 0, 'e', 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ForgetTestPlace();
    Put(place, L"Programas", c.type, c.data);
    Open();
    EXPECT_TRUE(Estado().Programas().empty());
    Order({.accion = command::Accion::Vigilar, .nombre = L"d.exe"});
    EXPECT_EQ(ProgramsKept(place), L"d.exe\0\0"s) << "the next change writes it clean";
    EXPECT_TRUE(boxes_.Shown().empty());
    form_.reset();
  }
}

}  // namespace
