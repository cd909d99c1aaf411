// The days of the week on the schedule panel, on the real main window with the clock replaced:
// seven named check boxes in a row, toggled by Space alone, the line shown while none is checked,
// the days chosen put in force and shown again, and remembered across a restart.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

#include "engine/horario.h"
#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "settings/registry_schedule.h"
#include "tests/win/keyboard_fixture.h"
#include "tests/win/schedule_fixture.h"
#include "tests/win/support.h"

namespace {

using tizmo_test::At;
using tizmo_test::Press;
using tizmo_test::ScheduleTest;
using tizmo_test::WindowText;

enum Dia { kLun, kMar, kMie, kJue, kVie, kSab, kDom };
constexpr std::array<const wchar_t*, 7> kNames = {L"lun", L"mar", L"mié", L"jue",
                                                  L"vie", L"sáb", L"dom"};

class DaysTest : public ScheduleTest {
 public:
  // The panel shown, as a double-click on the mascot shows it.
  TFOpciones& Shown() {
    form_->Image1DblClick(form_->Image1);
    return Panel();
  }
  // The user's click on a check box: the system toggles it and tells its parent.
  void Toggle(Dia dia) {
    ::SendMessageW(Panel().Dias()[dia]->Handle(), BM_CLICK, 0, 0);
    Settle();
  }
  // Which boxes show a check, as a screen reader asks them.
  engine::Dias Checked() {
    engine::Dias dias = 0;
    for (int i = 0; i < 7; ++i) {
      if (::SendMessageW(Panel().Dias()[i]->Handle(), BM_GETCHECK, 0, 0) == BST_CHECKED) {
        dias |= engine::DiaBit(i);
      }
    }
    return dias;
  }
  bool NoDayLineShown() { return ::IsWindowVisible(Panel().Label3.Handle()) != FALSE; }
};

TEST_F(DaysTest, SevenNamedCheckBoxesAllCheckedInARowBetweenThePickersAndTheButtons) {
  Open();
  TFOpciones& o = Shown();
  const RECT picker = tizmo_test::RectInParent(o.TimePicker1.Handle());
  const RECT habilitar = tizmo_test::RectInParent(o.BHabilitar.Handle());
  const RECT deshabilitar = tizmo_test::RectInParent(o.BDeshabilitar.Handle());
  RECT panel;
  ::GetClientRect(o.Handle(), &panel);
  for (int i = 0; i < 7; ++i) {
    SCOPED_TRACE(i);
    HWND box = o.Dias()[i]->Handle();
    ASSERT_TRUE(::IsWindowVisible(box));
    wchar_t cls[32] = {};
    ::GetClassNameW(box, cls, 32);
    EXPECT_STREQ(cls, L"Button");
    const LONG_PTR style = ::GetWindowLongPtrW(box, GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(WindowText(box), kNames[i]) << "its name for a screen reader";
    const RECT r = tizmo_test::RectInParent(box);
    EXPECT_GE(r.top, picker.bottom);
    EXPECT_LE(r.bottom, std::min(habilitar.top, deshabilitar.top));
    EXPECT_LE(r.right, panel.right);
    if (i == 0) {
      EXPECT_EQ(r.left, picker.left) << "the row starts under the first picker";
    } else {
      const RECT before = tizmo_test::RectInParent(o.Dias()[i - 1]->Handle());
      EXPECT_EQ(r.top, before.top);
      EXPECT_LE(before.right, r.left);
    }
  }
  EXPECT_EQ(Checked(), engine::kTodosLosDias);
  EXPECT_FALSE(NoDayLineShown());
  EXPECT_EQ(WindowText(o.Label3.Handle()), L"Sin días marcados, Tizmo quedará inactivo.");
}

TEST_F(DaysTest, SpaceTogglesTheFocusedDayOnceEnterDoesNotAndTheLineSaysWhenNoneIsChecked) {
  Open();
  TFOpciones& o = Shown();
  o.CheckBox3.SetFocus();
  Press(VK_SPACE);
  EXPECT_EQ(Checked(), engine::kTodosLosDias & ~engine::DiaBit(kMie)) << "one press, one toggle";
  Press(VK_RETURN);
  EXPECT_EQ(Checked(), engine::kTodosLosDias & ~engine::DiaBit(kMie)) << "Enter is not its key";
  EXPECT_TRUE(o.Visible());
  EXPECT_EQ(::GetFocus(), o.CheckBox3.Handle());

  // Every other day by the keyboard too: the line comes with the last one and goes with the next.
  for (int i = 0; i < 7; ++i) {
    if (i == kMie) continue;
    EXPECT_FALSE(NoDayLineShown());
    o.Dias()[i]->SetFocus();
    Press(VK_SPACE);
  }
  EXPECT_EQ(Checked(), 0);
  EXPECT_TRUE(NoDayLineShown());
  Press(VK_SPACE);
  EXPECT_EQ(Checked(), engine::DiaBit(kDom));
  EXPECT_FALSE(NoDayLineShown());
}

TEST_F(DaysTest, HabilitarPutsTheDaysChosenInForceAndThePanelShowsThemAgain) {
  TFDaruzar& f = Open();
  // Friday night only, 22:00 to 06:00: from Friday 22:00 to Saturday 06:00.
  Shown();
  for (Dia dia : {kLun, kMar, kMie, kJue, kSab, kDom}) Toggle(dia);
  UserSets(Panel().TimePicker1, 22, 0);
  UserSets(Panel().TimePicker2, 6, 0);
  Click(Panel().BHabilitar);
  EXPECT_EQ(Schedule(), (engine::Horario{At(22, 0), At(6, 0), true, engine::DiaBit(kVie)}));
  struct Step {
    int day;
    double now;
    bool active;
  };
  const Step steps[] = {
      {kJue, At(23, 0), false}, {kVie, At(21, 59), false}, {kVie, At(22, 0), true},
      {kSab, At(3, 0), true},   {kSab, At(6, 0), false},   {kSab, At(23, 0), false},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(::testing::Message() << kNames[s.day] << " " << s.now);
    today_ = s.day;
    now_ = s.now;
    Tick();
    ExpectState(s.active);
  }
  EXPECT_EQ(Shown().Dias()[kVie]->Checked(), true);
  EXPECT_EQ(Checked(), engine::DiaBit(kVie));

  // No day at all: out of force, the choice is kept and shown; in force, it holds the program
  // inactive inside the window.
  Toggle(kVie);
  Click(Panel().BDeshabilitar);
  EXPECT_EQ(Estado().Elegido().dias, 0);
  Shown();
  EXPECT_EQ(Checked(), 0);
  EXPECT_TRUE(NoDayLineShown());
  Click(f.Button1);
  today_ = kVie;
  now_ = At(23, 0);
  Shown();
  Click(Panel().BHabilitar);
  Tick();
  ExpectState(false);
}

TEST_F(DaysTest, TheDaysChosenAreKeptAndTheNextStartShowsThem) {
  Open();
  Shown();
  Toggle(kSab);
  Toggle(kDom);
  UserSets(Panel().TimePicker1, 9, 0);
  UserSets(Panel().TimePicker2, 18, 0);
  Click(Panel().BHabilitar);
  EXPECT_EQ(Stored().Read().dias, settings::StoredValue::Of(0x1F));
  form_.reset();

  // Restarted on a Saturday inside the window: the weekend is off.
  today_ = kSab;
  now_ = At(12, 0);
  Open();
  ExpectState(false);
  EXPECT_EQ(Schedule().dias, 0x1F);
  Shown();
  EXPECT_EQ(Checked(), 0x1F);
  form_.reset();

  // A record from before the days (no "Dias"): every day, Sunday too.
  tizmo_test::ForgetTestPlace();
  for (const auto& [name, number] :
       {std::pair{L"Desde", 540}, std::pair{L"Hasta", 1080}, std::pair{L"Habilitado", 1}}) {
    const DWORD value = static_cast<DWORD>(number);
    ASSERT_EQ(
        ::RegSetKeyValueW(place_.root, place_.path.c_str(), name, REG_DWORD, &value, sizeof value),
        ERROR_SUCCESS);
  }
  today_ = kDom;
  Open();
  ExpectState(true);
  Shown();
  EXPECT_EQ(Checked(), engine::kTodosLosDias);
}

}  // namespace
