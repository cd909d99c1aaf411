// The schedule panel and the schedule check on the real main window, with the clock replaced: the
// check as one table of situations, the panel's buttons and pickers, and the manual override.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <memory>
#include <string>
#include <vector>

#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/schedule_fixture.h"
#include "tests/win/support.h"
#include "ui/clock.h"

namespace {

using tizmo_test::At;
using tizmo_test::MainWindowTest;
using tizmo_test::ScheduleTest;

TEST_F(ScheduleTest, TheCheckSwitchesByTheDailyWindowOnlyWhileInForce) {
  struct Case {
    const char* name;
    bool inForce;
    double desde, hasta, now;
    bool activeBefore, activeAfter;
  };
  const Case cases[] = {
      {"out of force, inside, inactive", false, At(9, 0), At(18, 0), At(12, 0), false, false},
      {"out of force, outside, active", false, At(9, 0), At(18, 0), At(20, 0), true, true},
      {"before the window, active", true, At(9, 0), At(18, 0), At(8, 59, 59.9), true, false},
      {"before the window, inactive", true, At(9, 0), At(18, 0), At(8, 59, 59.9), false, false},
      {"at the start", true, At(9, 0), At(18, 0), At(9, 0), false, true},
      {"inside, inactive", true, At(9, 0), At(18, 0), At(12, 0), false, true},
      {"inside, active", true, At(9, 0), At(18, 0), At(12, 0), true, true},
      {"just before the end", true, At(9, 0), At(18, 0), At(17, 59, 59.999), true, true},
      {"at the end", true, At(9, 0), At(18, 0), At(18, 0), true, false},
      {"after the window, active", true, At(9, 0), At(18, 0), At(23, 0), true, false},
      {"after the window, inactive", true, At(9, 0), At(18, 0), At(23, 0), false, false},
      {"equal bounds, at them", true, At(10, 0), At(10, 0), At(10, 0), true, false},
      {"equal bounds, inactive", true, At(10, 0), At(10, 0), At(10, 0, 30), false, false},
      {"overnight, before midnight", true, At(22, 0), At(6, 0), At(23, 30), false, true},
      {"overnight, at its start", true, At(22, 0), At(6, 0), At(22, 0), false, true},
      {"overnight, after midnight", true, At(22, 0), At(6, 0), At(3, 0), false, true},
      {"overnight, at its end", true, At(22, 0), At(6, 0), At(6, 0), true, false},
      {"overnight, midday", true, At(22, 0), At(6, 0), At(12, 0), true, false},
      {"after Deshabilitar", false, 0.0, 0.0, At(0, 0), true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts as the first start: nothing kept from the case before.
    tizmo_test::ForgetTestPlace();
    now_ = c.now;
    Open();
    if (c.activeBefore) {
      Estado().Activar();
      Settle();  // the worker's first key pair lands before the count is taken
    }
    const std::size_t keys = seen_->KeyCount();
    if (c.inForce) {
      Estado().Habilitar(c.desde, c.hasta);
    } else {
      Estado().Deshabilitar(c.desde, c.hasta);
    }

    Tick();
    EXPECT_EQ(Active(), c.activeAfter);
    // The worker follows the state: running after an Activar, frozen after a Desactivar.
    const bool started = c.activeAfter && !c.activeBefore;
    EXPECT_EQ(seen_->KeyCount(), keys + (started ? 2u : 0u));
    Advance(std::chrono::seconds(70));
    EXPECT_EQ(seen_->KeyCount() > keys + (started ? 2u : 0u), c.activeAfter);

    // An unchanged situation: the next tick changes nothing.
    Tick();
    EXPECT_EQ(Active(), c.activeAfter);
    form_.reset();
  }
}

// The schedule exists from start-up; the panel that shows it is made the first time it is shown.
TEST_F(ScheduleTest, ThePanelIsMadeWhenFirstShownAtTheStartUpMinuteOverTheWindow) {
  TFDaruzar& f = Open();
  // Whole minutes: 10:23:45.5 gives 10:23:00 for both bounds.
  EXPECT_EQ(Schedule().desde, At(10, 23));
  EXPECT_EQ(Schedule().hasta, At(10, 23));
  EXPECT_FALSE(Schedule().habilitado);
  const auto pickerWindows = [&] {
    int count = 0;
    ::EnumChildWindows(
        f.Handle(),
        [](HWND hwnd, LPARAM counter) {
          wchar_t name[64]{};
          ::GetClassNameW(hwnd, name, 64);
          if (std::wstring(name) == DATETIMEPICK_CLASSW) ++*reinterpret_cast<int*>(counter);
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&count));
    return count;
  };
  HWND top = ::GetWindow(f.Handle(), GW_CHILD);
  EXPECT_EQ(pickerWindows(), 0);

  // A double click on the mascot makes it: a child of the main window, on top of its controls,
  // its pickers showing the start-up minute.
  f.Image1.OnDblClick(f.Image1);
  TFOpciones& p = Panel();
  EXPECT_EQ(pickerWindows(), 2);
  EXPECT_EQ(::GetParent(p.Handle()), f.Handle());
  EXPECT_EQ(::GetWindow(f.Handle(), GW_CHILD), p.Handle());
  EXPECT_NE(p.Handle(), top);
  EXPECT_TRUE(::IsWindowVisible(p.Handle()));
  EXPECT_TRUE(::IsWindowVisible(p.TimePicker1.Handle()));
  for (const ui::TimePicker* picker : {&p.TimePicker1, &p.TimePicker2}) {
    EXPECT_EQ(picker->Time(), At(10, 23));
    const SYSTEMTIME st = Shown(*picker);
    EXPECT_EQ(st.wHour, 10);
    EXPECT_EQ(st.wMinute, 23);
  }
  // The panel covers the client area but for its margins; the state and the worker go on.
  RECT client, panel;
  ::GetClientRect(f.Handle(), &client);
  panel = tizmo_test::RectInParent(p.Handle());
  const int margin = ::MulDiv(3, static_cast<int>(f.Dpi()), 96);
  EXPECT_EQ(panel.left, margin);
  EXPECT_EQ(panel.top, margin);
  EXPECT_EQ(panel.right, client.right - margin);
  EXPECT_EQ(panel.bottom, client.bottom - margin);
  Estado().Activar();
  Settle();
  EXPECT_TRUE(Active());
  EXPECT_EQ(seen_->KeyCount(), 2u);
}

TEST_F(ScheduleTest, ThePanelIsFreedWithTheMainWindow) {
  // Freed with the panel that owns it, so its end shows the panel's.
  struct Witness : ui::Component {
    Witness(ui::Component* owner, bool& freed) : ui::Component(owner), freed(freed) {}
    ~Witness() override { freed = true; }
    bool& freed;
  };
  {
    SCOPED_TRACE("the main window freed");
    bool freed = false;
    TFDaruzar& f = Open();
    ui::CreateOwned<Witness>(f.MarcoOpciones(), freed);
    form_.reset();
    EXPECT_TRUE(freed);
  }
  {
    SCOPED_TRACE("the main window closed first, then the program's parts freed, as in the program");
    bool freed = false;
    TFDaruzar& f = Open();
    HWND hwnd = f.Handle();
    ui::CreateOwned<Witness>(f.MarcoOpciones(), freed);
    ASSERT_TRUE(::PostMessageW(hwnd, WM_CLOSE, 0, 0));
    tizmo_test::Pump();
    EXPECT_FALSE(::IsWindow(hwnd));
    form_.reset();
    EXPECT_TRUE(freed);
  }
}

TEST_F(ScheduleTest, HabilitarAndDeshabilitarSetTheScheduleAndHideThePanel) {
  TFDaruzar& f = Open();
  TFOpciones& p = Panel();
  Estado().Activar();

  // Untouched pickers: equal bounds, an empty window that holds the program inactive.
  f.Image1DblClick(f.Image1);
  Click(p.BHabilitar);
  EXPECT_TRUE(Schedule().habilitado);
  EXPECT_EQ(Schedule().desde, Schedule().hasta);
  EXPECT_FALSE(::IsWindowVisible(p.Handle()));
  Tick();
  EXPECT_FALSE(Active());

  // 22:00 to 06:00 chosen at 10:23:45.5: whole minutes, not the start-up's seconds.
  f.Image1DblClick(f.Image1);
  UserSets(p.TimePicker1, 22, 0);
  UserSets(p.TimePicker2, 6, 0);
  Click(p.BHabilitar);
  EXPECT_EQ(Schedule().desde, At(22, 0));
  EXPECT_EQ(Schedule().hasta, At(6, 0));
  EXPECT_TRUE(Schedule().habilitado);
  now_ = At(22, 0);
  Tick();
  EXPECT_TRUE(Active());

  f.Image1DblClick(f.Image1);
  Click(p.BDeshabilitar);
  EXPECT_FALSE(Schedule().habilitado);
  EXPECT_EQ(Schedule().desde, 0.0);
  EXPECT_EQ(Schedule().hasta, 0.0);
  EXPECT_FALSE(::IsWindowVisible(p.Handle()));
  now_ = At(12, 0);
  Tick();
  EXPECT_TRUE(Active());  // out of force: the check leaves the program as it is

  // Reopened, the pickers show the times last chosen.
  f.Image1DblClick(f.Image1);
  const SYSTEMTIME from = Shown(p.TimePicker1), to = Shown(p.TimePicker2);
  EXPECT_EQ(from.wHour, 22);
  EXPECT_EQ(from.wMinute, 0);
  EXPECT_EQ(to.wHour, 6);
  EXPECT_EQ(to.wMinute, 0);
}

TEST_F(ScheduleTest, AWorkerThatCannotBeCreatedIsReportedOnceWhileTicksAndClicksGoOn) {
  struct Case {
    const char* name;
    bool byClick;  // else by the schedule check
  } cases[] = {
      {"the schedule check activates", false},
      {"Activar clicked while the schedule is in force", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    failCreation_ = true;
    TFDaruzar& f = Open();
    // In force and inside the window: every tick asks for Activar while the program is inactive.
    Estado().Habilitar(At(9, 0), At(18, 0));
    now_ = At(12, 0);
    // While the report is up its message loop goes on: ticks, and a click that reaches "Activar".
    boxes_.WhileShown([this] {
      for (int i = 0; i < 3; ++i) Tick();
      Click(form_->Button1);
    });
    const std::size_t boxes = boxes_.Shown().size();
    const int created = created_;

    if (c.byClick) {
      Click(f.Button1);
    } else {
      Tick();
    }
    EXPECT_EQ(boxes_.Shown().size(), boxes + 1);
    EXPECT_EQ(boxes_.Shown().back().text, L"Error al crear el thread");
    EXPECT_EQ(created_, created + 1);
    EXPECT_EQ(boxes_.MostOpenAtOnce(), 1);
    ExpectState(false);
    EXPECT_EQ(Schedule().habilitado, !c.byClick);

    // Once the report is dismissed, the buttons act again.
    boxes_.WhileShown(nullptr);
    failCreation_ = false;
    Click(f.Button1);
    ExpectState(true);
    form_.reset();
  }
}

TEST_F(ScheduleTest, AManualClickTakesTheScheduleOutOfForceAndKeepsTheBounds) {
  TFDaruzar& f = Open();
  for (ui::Button* button : {&f.Button1, &f.Button2}) {
    SCOPED_TRACE(::testing::PrintToString(button->Caption()));
    // In force and outside the window: the check holds the program inactive...
    Estado().Habilitar(At(22, 0), At(6, 0));
    now_ = At(12, 0);
    Tick();
    if (button == &f.Button2) {
      // ...or, for "Desactivar", inside it: active.
      now_ = At(23, 0);
      Tick();
    }
    const bool wasActive = Active();
    Click(*button);
    EXPECT_FALSE(Schedule().habilitado);
    EXPECT_EQ(Schedule().desde, At(22, 0));
    EXPECT_EQ(Schedule().hasta, At(6, 0));
    EXPECT_NE(Active(), wasActive);
    // The user's choice holds against the window from now on.
    const bool chosen = Active();
    now_ = chosen ? At(12, 0) : At(23, 0);
    Tick();
    EXPECT_EQ(Active(), chosen);
  }
}

}  // namespace
