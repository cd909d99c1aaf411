// The schedule panel and the schedule check, driven as a user drives them: double-click on the
// mascot, set the two time pickers, press "Habilitar".
#include <windows.h>

#include <algorithm>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "remote_picker.h"
#include "window_query.h"

namespace e2e {
namespace {

// The check runs once a second; a little more covers a busy machine.
constexpr auto kScheduleTick = 1500ms;

int MinuteOfDay(const SYSTEMTIME& t) {
  return t.wHour * 60 + t.wMinute;
}
int Wrap(int minute) {
  return ((minute % 1440) + 1440) % 1440;
}

class Schedule : public ProgramTest {
 protected:
  // The time pickers in the main window, "Desde" first (the left one).
  std::vector<HWND> Pickers() const {
    std::vector<HWND> pickers;
    for (HWND hwnd : Descendants(main_)) {
      if (IsClass(hwnd, L"SysDateTimePick32")) pickers.push_back(hwnd);
    }
    std::sort(pickers.begin(), pickers.end(),
              [](HWND a, HWND b) { return WindowRect(a).left < WindowRect(b).left; });
    return pickers;
  }

  bool PickersVisible() const {
    const std::vector<HWND> pickers = Pickers();
    return !pickers.empty() && std::all_of(pickers.begin(), pickers.end(), ::IsWindowVisible);
  }

  // The panel's controls may only get their windows when it is first shown: they are looked for
  // once it is.
  void OpenPanel() {
    ASSERT_TRUE(DoubleClickAt(CentreOf(WindowRect(mascot_))));
    std::this_thread::sleep_for(kReaction);
    Settle();
    pickers_ = Pickers();
    ASSERT_EQ(pickers_.size(), 2u) << "time pickers in the main window";
    ASSERT_TRUE(PickersVisible()) << "a double-click on the mascot did not show the time pickers";
    habilitar_ = FindDescendant(main_, L"Button", L"Habilitar");
    ASSERT_NE(habilitar_, nullptr) << "no button \"Habilitar\"";
  }

  // Sets the daily window [from, to) in whole minutes of the day and presses "Habilitar".
  void Enable(int from, int to) {
    ASSERT_TRUE(SetPickerMinuteOfDay(program_->process(), pickers_[0], from));
    ASSERT_TRUE(SetPickerMinuteOfDay(program_->process(), pickers_[1], to));
    ASSERT_EQ(PickerMinuteOfDay(program_->process(), pickers_[0]), Wrap(from));
    ASSERT_EQ(PickerMinuteOfDay(program_->process(), pickers_[1]), Wrap(to));
    ASSERT_NO_FATAL_FAILURE(Click(habilitar_));
  }

  std::vector<HWND> pickers_;
  HWND habilitar_ = nullptr;
};

TEST_F(Schedule, HabilitarSwitchesTheProgramByTheDailyWindow) {
  for (HWND picker : Pickers()) {
    EXPECT_FALSE(::IsWindowVisible(picker)) << "the panel is hidden at start";
  }

  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  // Both pickers show the start-up time, which may have turned a minute since we launched.
  const int launched = MinuteOfDay(launched_);
  for (HWND picker : pickers_) {
    const std::optional<int> shown = PickerMinuteOfDay(program_->process(), picker);
    ASSERT_TRUE(shown.has_value()) << "the picker holds no valid time";
    EXPECT_TRUE(*shown == launched || *shown == Wrap(launched + 1))
        << "picker shows minute " << *shown << ", started at minute " << launched;
  }
  SaveShot(main_, "schedule");

  // A window around now: the program switches itself on within a tick.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const int minute = MinuteOfDay(now);
  const auto pressed = Clock::now();
  ASSERT_NO_FATAL_FAILURE(Enable(minute - 1, minute + 3));
  const std::vector<KeyEvent> events = keys_->WaitForEvents(1, pressed + kScheduleTick);
  ASSERT_FALSE(events.empty()) << "Habilitar with now inside the window did not activate the "
                                  "program (no F15 event within "
                               << kScheduleTick.count() << " ms)";
  Settle();
  EXPECT_TRUE(IsActive()) << "inside the daily window";
  EXPECT_FALSE(PickersVisible()) << "Habilitar hides the panel";

  // Reopened, the panel shows the times last chosen; a window in the past switches it off.
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(PickerMinuteOfDay(program_->process(), pickers_[0]), Wrap(minute - 1));
  EXPECT_EQ(PickerMinuteOfDay(program_->process(), pickers_[1]), Wrap(minute + 3));
  ASSERT_NO_FATAL_FAILURE(Enable(minute - 180, minute - 120));
  std::this_thread::sleep_for(kScheduleTick);
  Settle();
  EXPECT_TRUE(IsInactive()) << "outside the daily window";

  // A click on "Activar" takes the schedule out of force: the next ticks leave the program on.
  ASSERT_NO_FATAL_FAILURE(Click(activar_));
  std::this_thread::sleep_for(kScheduleTick);
  Settle();
  EXPECT_TRUE(IsActive()) << "after Activar, with the past window no longer in force";

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(Schedule, AStoredScheduleSurvivesARestartAndActsAtOnce) {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const int minute = MinuteOfDay(now);
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(Enable(minute - 1, minute + 3));
  Settle();

  // In force and inside the window: active as soon as the window is up, before the first tick.
  const std::size_t seen = keys_->Events().size();
  ASSERT_NO_FATAL_FAILURE(Restart());
  const auto up = Clock::now();
  EXPECT_TRUE(IsActive()) << "a schedule in force, restarted inside its window";
  EXPECT_GE(keys_->WaitForEvents(seen + 2, up + kReaction).size(), seen + 2)
      << "no F15 pair right after the restart";
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(PickerMinuteOfDay(program_->process(), pickers_[0]), Wrap(minute - 1));
  EXPECT_EQ(PickerMinuteOfDay(program_->process(), pickers_[1]), Wrap(minute + 3));

  // "Deshabilitar" is remembered too: the next start leaves the program inactive inside the
  // window, and the pickers show the times they showed.
  HWND deshabilitar = FindDescendant(main_, L"Button", L"Deshabilitar");
  ASSERT_NE(deshabilitar, nullptr) << "no button \"Deshabilitar\"";
  ASSERT_NO_FATAL_FAILURE(Click(deshabilitar));
  Settle();
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(IsInactive()) << "the schedule out of force after Deshabilitar";
  std::this_thread::sleep_for(kScheduleTick);
  Settle();
  EXPECT_TRUE(IsInactive()) << "a tick later";
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  EXPECT_EQ(PickerMinuteOfDay(program_->process(), pickers_[0]), Wrap(minute - 1));
  EXPECT_EQ(PickerMinuteOfDay(program_->process(), pickers_[1]), Wrap(minute + 3));

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
