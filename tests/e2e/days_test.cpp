// The days of the week on the schedule panel, driven as a user drives them: seven check boxes in a
// row under the pickers, toggled by the mouse and by Tab and Space, put in force by "Habilitar" and
// remembered across a restart of the real program. Screenshots: the panel with every day, and with
// none.
#include <windows.h>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <thread>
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
constexpr std::array<const wchar_t*, 7> kDays = {L"lun", L"mar", L"mié", L"jue",
                                                 L"vie", L"sáb", L"dom"};
constexpr wchar_t kNoDay[] = L"Sin días marcados, Tizmo quedará inactivo.";

bool Checked(HWND box) {
  return ::SendMessageW(box, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Named as its group: the test entries pick tests by the fixture's name.
class Days : public ProgramTest {
 protected:
  void OpenPanel() {
    ASSERT_TRUE(DoubleClickAt(CentreOf(WindowRect(mascot_))));
    std::this_thread::sleep_for(kReaction);
    Settle();
    pickers_.clear();
    for (HWND hwnd : Descendants(main_)) {
      if (IsClass(hwnd, L"SysDateTimePick32")) pickers_.push_back(hwnd);
    }
    std::sort(pickers_.begin(), pickers_.end(),
              [](HWND a, HWND b) { return WindowRect(a).left < WindowRect(b).left; });
    ASSERT_EQ(pickers_.size(), 2u) << "time pickers in the main window";
    ASSERT_TRUE(::IsWindowVisible(pickers_[0])) << "the double-click did not show the panel";
    for (std::size_t i = 0; i < kDays.size(); ++i) {
      days_[i] = FindDescendant(main_, L"Button", kDays[i]);
      ASSERT_NE(days_[i], nullptr) << "no check box \"" << Narrow(kDays[i]) << "\"";
    }
    habilitar_ = FindDescendant(main_, L"Button", L"Habilitar");
    deshabilitar_ = FindDescendant(main_, L"Button", L"Deshabilitar");
    noDay_ = FindDescendant(main_, L"Static", kNoDay);
    ASSERT_NE(habilitar_, nullptr);
    ASSERT_NE(deshabilitar_, nullptr);
    ASSERT_NE(noDay_, nullptr) << "no line saying what a schedule without days does";
  }

  std::array<bool, 7> Shown() const {
    std::array<bool, 7> shown{};
    for (std::size_t i = 0; i < kDays.size(); ++i) shown[i] = Checked(days_[i]);
    return shown;
  }

  // The daily window from this minute for three minutes, put in force.
  void EnableFromNow(int minute) {
    ASSERT_TRUE(SetPickerMinuteOfDay(program_->process(), pickers_[0], minute));
    ASSERT_TRUE(SetPickerMinuteOfDay(program_->process(), pickers_[1], (minute + 3) % 1440));
    ASSERT_NO_FATAL_FAILURE(Click(habilitar_));
    std::this_thread::sleep_for(kReaction);
    Settle();
    EXPECT_FALSE(::IsWindowVisible(pickers_[0])) << "Habilitar hides the panel";
  }

  std::optional<DWORD> StoredDays() const {
    DWORD value = 0, size = sizeof value;
    if (::RegGetValueW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo", L"Dias", RRF_RT_REG_DWORD,
                       nullptr, &value, &size) != ERROR_SUCCESS) {
      return std::nullopt;
    }
    return value;
  }

  std::vector<HWND> pickers_;
  std::array<HWND, 7> days_{};
  HWND habilitar_ = nullptr;
  HWND deshabilitar_ = nullptr;
  HWND noDay_ = nullptr;
};

TEST_F(Days, SevenCheckBoxesInARowUnderThePickersAllCheckedAtFirst) {
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  const RECT from = WindowRect(pickers_[0]);
  const RECT habilitar = WindowRect(habilitar_), deshabilitar = WindowRect(deshabilitar_);
  for (std::size_t i = 0; i < kDays.size(); ++i) {
    SCOPED_TRACE(Narrow(kDays[i]));
    const RECT box = WindowRect(days_[i]);
    EXPECT_TRUE(Checked(days_[i]));
    EXPECT_TRUE(::IsWindowVisible(days_[i]));
    const LONG_PTR style = ::GetWindowLongPtrW(days_[i], GWL_STYLE);
    EXPECT_EQ(style & BS_TYPEMASK, BS_AUTOCHECKBOX);
    EXPECT_TRUE(style & WS_TABSTOP);
    EXPECT_EQ(box.top, WindowRect(days_[0]).top) << "one row";
    EXPECT_GE(box.top, from.bottom) << "below the pickers";
    EXPECT_LE(box.bottom, std::min(habilitar.top, deshabilitar.top)) << "above the buttons";
    if (i > 0) {
      EXPECT_LE(WindowRect(days_[i - 1]).right, box.left) << "no overlap";
    }
  }
  // From under the start of "Desde", inside the window.
  EXPECT_EQ(WindowRect(days_[0]).left, from.left);
  EXPECT_LE(WindowRect(days_[6]).right,
            ClientToScreenRect(main_, {0, 0, ClientSize(main_).cx, 0}).right);
  EXPECT_FALSE(::IsWindowVisible(noDay_)) << "said only while no day is checked";
  SaveShot(main_, "schedule-days");
  ASSERT_NO_FATAL_FAILURE(Click(deshabilitar_));
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

TEST_F(Days, TheDaysChosenRunTheScheduleAndSurviveARestart) {
  // The window starts this minute, on today: it never starts on another day while the test runs.
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const int today = (now.wDayOfWeek + 6) % 7;  // Monday first
  const int minute = now.wHour * 60 + now.wMinute;

  // Every day but today, by a click on today's box: the window around now does not run.
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  ASSERT_NO_FATAL_FAILURE(Click(days_[today]));
  Settle();
  EXPECT_FALSE(Checked(days_[today]));
  ASSERT_NO_FATAL_FAILURE(EnableFromNow(minute));
  std::this_thread::sleep_for(kScheduleTick);
  Settle();
  EXPECT_TRUE(IsInactive()) << "today unchecked";
  EXPECT_TRUE(keys_->Events().empty()) << "no F15 on a day the window does not run";
  EXPECT_EQ(StoredDays(), 0x7Fu & ~(1u << today));

  // Remembered: the next start shows the same days.
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(IsInactive());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  std::array<bool, 7> expected{};
  expected.fill(true);
  expected[today] = false;
  EXPECT_EQ(Shown(), expected);

  // With the keyboard: the focus on Monday (a click, which toggles it, and Space, which toggles
  // it back), then Tab to each day in turn and Space on each: every day unchecked.
  ASSERT_NO_FATAL_FAILURE(Click(days_[0]));
  Settle();
  EXPECT_EQ(Checked(days_[0]), !expected[0]);
  ASSERT_EQ(Focus(), days_[0]);
  ASSERT_NO_FATAL_FAILURE(Key(VK_SPACE));
  EXPECT_EQ(Checked(days_[0]), expected[0]) << "one Space, one toggle";
  for (std::size_t i = 0; i < kDays.size(); ++i) {
    SCOPED_TRACE(Narrow(kDays[i]));
    if (i > 0) {
      ASSERT_NO_FATAL_FAILURE(Key(VK_TAB));
      ASSERT_EQ(Focus(), days_[i]) << "Tab reaches each day in turn";
    }
    if (Checked(days_[i])) {
      ASSERT_NO_FATAL_FAILURE(Key(VK_SPACE));
    }
    EXPECT_FALSE(Checked(days_[i]));
  }
  EXPECT_TRUE(::IsWindowVisible(noDay_)) << "no day checked: the panel says what that means";
  SaveShot(main_, "schedule-no-day");

  // Today alone: the window runs now.
  ASSERT_NO_FATAL_FAILURE(Click(days_[today]));
  Settle();
  EXPECT_TRUE(Checked(days_[today]));
  EXPECT_FALSE(::IsWindowVisible(noDay_));
  const auto pressed = Clock::now();
  ASSERT_NO_FATAL_FAILURE(EnableFromNow(minute));
  EXPECT_FALSE(keys_->WaitForEvents(1, pressed + kReaction + kScheduleTick).empty())
      << "today checked, inside the window: no F15 event";
  Settle();
  EXPECT_TRUE(IsActive());
  EXPECT_EQ(StoredDays(), 1u << today);

  // Restarted inside the window: active at once, today alone shown.
  ASSERT_NO_FATAL_FAILURE(Restart());
  EXPECT_TRUE(IsActive());
  ASSERT_NO_FATAL_FAILURE(OpenPanel());
  expected.fill(false);
  expected[today] = true;
  EXPECT_EQ(Shown(), expected);
  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
}

}  // namespace
}  // namespace e2e
