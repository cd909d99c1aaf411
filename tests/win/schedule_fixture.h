// The main window with the clock of the schedule replaced: what the schedule's window tests share.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <utility>

#include "engine/horario.h"
#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"

namespace tizmo_test {

// A time of day is a fraction of a day: At(18, 0) is 1080 minutes, 64800 seconds, so 64800 / 86400
// = 0.75.
inline constexpr double At(int hour, int minute, double second = 0.0) {
  return ((hour * 60 + minute) * 60 + second) / 86400.0;
}

class ScheduleTest : public MainWindowTest {
 public:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The lambda reads today_ and now_ at each call, so a test that assigns now_ moves the clock
    // without installing it again.
    previousClock_ =
        SetTimeSource([this] { return ui::LocalTime{.weekday = today_, .time = now_}; });
  }
  // The base teardown runs while the replaced clock is still in place; the previous one then
  // returns, because the lambda holds this fixture's pointer and must not outlive it.
  void TearDown() override {
    MainWindowTest::TearDown();
    SetTimeSource(std::move(previousClock_));
  }

  TFOpciones& Panel() { return form_->MarcoOpciones(); }
  bool Active() const { return form_->Button2.Enabled(); }
  const engine::Horario& Schedule() { return Estado().HorarioVigente(); }
  void Tick() {
    Look();
    Settle();
  }
  // What a user's edit does: the picker's window gets the new hours and minutes.
  static void UserSets(ui::TimePicker& picker, int hour, int minute) {
    // Today's date fills the fields the picker doesn't edit, since DTM_SETSYSTEMTIME needs a whole
    // valid date; zeroed seconds keep the choice at a whole minute.
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    st.wHour = static_cast<WORD>(hour);
    st.wMinute = static_cast<WORD>(minute);
    st.wSecond = 0;
    st.wMilliseconds = 0;
    ASSERT_TRUE(::SendMessageW(picker.Handle(), DTM_SETSYSTEMTIME, GDT_VALID,
                               reinterpret_cast<LPARAM>(&st)));
  }
  static SYSTEMTIME Shown(const ui::TimePicker& picker) {
    SYSTEMTIME st{};
    ::SendMessageW(picker.Handle(), DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st));
    return st;
  }

  double now_ = At(10, 23, 45.5);
  int today_ = 2;  // Wednesday

 private:
  TimeSource previousClock_;
};

}  // namespace tizmo_test
