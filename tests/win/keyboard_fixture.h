// The main window driven by the keyboard through the program's own message loop, with the clock
// of the schedule check set by the test.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <string>
#include <utility>

#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"

namespace tizmo_test {

// A key pressed and released on the window that has the focus, through the program's own loop.
inline void Press(WPARAM vk) {
  HWND focus = ::GetFocus();
  ASSERT_TRUE(focus);
  const UINT scan = ::MapVirtualKeyW(static_cast<UINT>(vk), MAPVK_VK_TO_VSC);
  ::PostMessageW(focus, WM_KEYDOWN, vk, 1 | (scan << 16));
  ::PostMessageW(focus, WM_KEYUP, vk, 1 | (scan << 16) | 0xC0000000u);
  Pump();
}

class KeyboardTest : public MainWindowTest {
 public:
  void TearDown() override {
    MainWindowTest::TearDown();
    if (previousClock_) SetTimeSource(std::move(previousClock_));
  }
  // The clock the schedule check reads, from now on: a Wednesday at the time of day `now`.
  void SetNow(double now) {
    TimeSource previous = SetTimeSource([now] { return ui::LocalTime{.weekday = 2, .time = now}; });
    if (!previousClock_) previousClock_ = std::move(previous);
  }
  std::wstring FocusText() { return WindowText(::GetFocus()); }

 private:
  TimeSource previousClock_;
};

}  // namespace tizmo_test
