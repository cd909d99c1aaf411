// The main window seen from outside: its look and state, the F15 events it injects, the eye lights
// on screen, Esc, and closing.
#include <windows.h>

#include <cstdio>
#include <vector>

#include <gtest/gtest.h>

#include "fixture.h"
#include "input.h"
#include "window_query.h"

namespace e2e {
namespace {

constexpr DWORD kVkF15 = 0x7E;
constexpr DWORD kScanF15 = 0x45;
// Extended and injected; the release also has LLKHF_UP. Windows adds LLKHF_LOWER_IL_INJECTED
// when the injector runs at a lower integrity level, which says nothing about the program.
constexpr DWORD kFlagsDown = LLKHF_EXTENDED | LLKHF_INJECTED;
constexpr DWORD kFlagsUp = kFlagsDown | LLKHF_UP;
DWORD KeyFlags(const KeyEvent& e) {
  return e.flags & ~static_cast<DWORD>(LLKHF_LOWER_IL_INJECTED);
}

// Times after the key-down at which the first elements of the blink signal are mid-phase: the
// 4 s wait (dark), the first Raya (lit 4.0-6.4 s), its gap (dark to 7.6 s), the first Punto
// (lit 7.6-8.8 s).
constexpr auto kInWait = 2000ms;
constexpr auto kInRaya = 5200ms;
constexpr auto kAfterRaya = 7000ms;
constexpr auto kInPunto = 8200ms;
// Early in the Raya, far enough from its end that a reaction to Esc still falls inside it.
constexpr auto kEarlyInRaya = 4600ms;

// How long after the program's process has ended a stray key event could still reach the hook.
constexpr auto kAfterExit = 500ms;

using MainWindow = ProgramTest;

void ExpectTheF15Pair(const std::vector<KeyEvent>& events) {
  ASSERT_GE(events.size(), 2u) << "no F15 press and release within 1 s of Activar";
  EXPECT_EQ(events[0].vk, kVkF15);
  EXPECT_EQ(events[0].scan, kScanF15);
  EXPECT_EQ(KeyFlags(events[0]), kFlagsDown) << "the press: extended, injected, down";
  EXPECT_EQ(events[1].vk, kVkF15);
  EXPECT_EQ(events[1].scan, kScanF15);
  EXPECT_EQ(KeyFlags(events[1]), kFlagsUp) << "the release: extended, injected, up";
}

TEST_F(MainWindow, StartsInactiveAndClosesWithoutAnyKeyEvent) {
  const SIZE client = ClientSize(main_);
  EXPECT_NEAR(client.cx, Scale(427), 1) << "client width";
  EXPECT_NEAR(client.cy, Scale(180), 1) << "client height";
  const LONG_PTR style = ::GetWindowLongPtrW(main_, GWL_STYLE);
  EXPECT_NE(style & WS_MINIMIZEBOX, 0) << "can be minimised";
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0) << "cannot be maximised";
  EXPECT_EQ(style & WS_THICKFRAME, 0) << "cannot be resized";

  Settle();
  EXPECT_TRUE(IsInactive());
  EXPECT_TRUE(LightsAre(false, "start"));
  SaveShot(main_, "main-inactive");

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  std::this_thread::sleep_for(kAfterExit);
  EXPECT_TRUE(keys_->Events().empty()) << "a key event without Activar";
}

TEST_F(MainWindow, ActivarInjectsOnePairThenBlinksAndAltF4EndsIt) {
  // Esc does nothing while "Desactivar" is disabled. Had it frozen the worker once more, the
  // following Activar would not start it.
  ASSERT_NO_FATAL_FAILURE(Click(status_));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  std::this_thread::sleep_for(kReaction);
  Settle();
  EXPECT_EQ(::GetForegroundWindow(), main_) << "the click should have made the window active";
  EXPECT_TRUE(IsInactive()) << "after Esc while inactive";
  ASSERT_TRUE(keys_->Events().empty()) << "a key event before Activar";

  const std::vector<KeyEvent> events = ClickActivarAndWaitForKeys();
  ASSERT_NO_FATAL_FAILURE(ExpectTheF15Pair(events));
  const Clock::time_point t0 = events[0].seen;
  Settle();
  EXPECT_TRUE(IsActive()) << "after Activar";

  SleepUntil(t0 + kInWait);
  EXPECT_TRUE(LightsAre(false, "in the wait after the keys"));
  SleepUntil(t0 + kInRaya);
  EXPECT_TRUE(LightsAre(true, "in the first Raya"));
  SaveShot(main_, "main-lit");
  SleepUntil(t0 + kAfterRaya);
  EXPECT_TRUE(LightsAre(false, "in the gap after the Raya"));
  SleepUntil(t0 + kInPunto);
  EXPECT_TRUE(LightsAre(true, "in the first Punto"));
  EXPECT_EQ(keys_->Events().size(), 2u) << "one pair per cycle, and the cycle is 68.8 s";

  // Closing while a flash is lit, with the keys a user uses.
  const auto asked = Clock::now();
  ASSERT_TRUE(PressKeys({VK_MENU, VK_F4}));
  const std::optional<DWORD> code = program_->WaitForExit(kCloseLimit);
  ASSERT_TRUE(code.has_value()) << "still running " << kCloseLimit.count() << " s after Alt+F4";
  EXPECT_EQ(*code, 0u) << "exit code";
  std::printf(
      "closed: process ended %lld ms after Alt+F4\n",
      static_cast<long long>(
          std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - asked).count()));
  std::this_thread::sleep_for(kAfterExit);
  EXPECT_EQ(keys_->Events().size(), 2u) << "a key event after the close";
}

// Clicking "Activar" disables the clicked button, so no control has the focus; Esc must still
// reach "Desactivar".
TEST_F(MainWindow, EscRightAfterClickingActivarDeactivatesAndDarkensAFlash) {
  const std::vector<KeyEvent> events = ClickActivarAndWaitForKeys();
  ASSERT_NO_FATAL_FAILURE(ExpectTheF15Pair(events));
  const Clock::time_point t0 = events[0].seen;

  SleepUntil(t0 + kEarlyInRaya);
  ASSERT_TRUE(LightsAre(true, "early in the first Raya"));
  ASSERT_TRUE(PressKeys({VK_ESCAPE}));
  std::this_thread::sleep_for(kReaction);
  Settle();
  EXPECT_TRUE(IsInactive()) << "after Esc while active";
  EXPECT_TRUE(LightsAre(false, "right after Esc, while the Raya would still be lit"));

  ASSERT_NO_FATAL_FAILURE(CloseAndExpectExit());
  std::this_thread::sleep_for(kAfterExit);
  EXPECT_EQ(keys_->Events().size(), 2u) << "a key event after Esc or after the close";
}

}  // namespace
}  // namespace e2e
