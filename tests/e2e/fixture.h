// The fixture every end-to-end test starts from: the key watch in place, then the real program
// started and its main window's parts found the way automation tools find them.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "key_watch.h"
#include "program.h"
#include "screen.h"

namespace e2e {

using namespace std::chrono_literals;

// How long a user-visible reaction to a click or key may take on a busy machine.
inline constexpr auto kReaction = 600ms;
// How long closing may take until the process has ended.
inline constexpr auto kCloseLimit = 3s;

class ProgramTest : public testing::Test {
 protected:
  // Each test starts the program with no schedule stored, as at its first start, and leaves none.
  void SetUp() override;
  void TearDown() override;

  // Closes the program (as CloseAndExpectExit) and starts it again, its parts found anew.
  void Restart();

  int Scale(int v96) const { return ::MulDiv(v96, dpi_, 96); }
  // Waits until the program's UI thread has handled everything sent to it before.
  void Settle() const;
  void SleepUntil(Clock::time_point when) const { std::this_thread::sleep_until(when); }

  testing::AssertionResult IsInactive() const;
  testing::AssertionResult IsActive() const;
  // Both eye lights lit (mostly strong red) or both dark (no strong red), judged from the screen.
  // A failed check saves what it saw as fail-<label>-<dpi>.png.
  testing::AssertionResult LightsAre(bool lit, const char* label);

  // Waits until `window` has painted what it had to and its program has gone idle since, which is
  // when Wine sends a program's drawing to the display (a test failure when it does not within
  // 5 s).
  void WaitForPaint(HWND window) const;
  // Looks at `area` of the screen (physical pixels), after WaitForPaint(window), until `shown`
  // accepts what is there or the time a user-visible reaction may take has passed; returns the
  // last look.
  Image LookUntil(HWND window, const RECT& area,
                  const std::function<bool(const Image&)>& shown) const;
  // Saves the window as <name>-<dpi>.png in the screenshot directory once it has been painted
  // (WaitForPaint), returning the path (empty with a test failure when it could not be saved).
  std::wstring SaveShot(HWND window, const std::string& name);

  // One key pressed and released; the program has handled it when this returns (the time a
  // user-visible reaction may take, as for every other key and click here). Use with
  // ASSERT_NO_FATAL_FAILURE.
  void Key(WORD vk) const;
  // The control of the program's UI thread that has the keyboard focus, or null.
  HWND Focus() const;

  // Clicks the centre of a control (use with ASSERT_NO_FATAL_FAILURE).
  void Click(HWND control) const;
  // Clicks "Activar" and waits up to 1 s for the injected F15 pair; returns the events seen.
  std::vector<KeyEvent> ClickActivarAndWaitForKeys();
  // Asks the main window to close as its close box does, and checks that the process then ends
  // promptly with exit code 0.
  void CloseAndExpectExit();

  SYSTEMTIME launched_{};  // local time just before the program was started
  // Variables ("NAME=value") the program is started with besides the test's own; set before SetUp.
  std::vector<std::wstring> environment_;
  std::unique_ptr<KeyWatch> keys_;
  std::unique_ptr<Program> program_;
  int dpi_ = 96;
  HWND main_ = nullptr;
  HWND status_ = nullptr;  // Panel1: the status caption
  HWND mascot_ = nullptr;  // Panel2: the frame the mascot and the eye lights are painted in
  HWND activar_ = nullptr;
  HWND desactivar_ = nullptr;

 private:
  // Starts the program and finds its main window's parts.
  void Launch();
  std::string Describe() const;
  std::wstring ShotPath(const std::string& name) const;
};

}  // namespace e2e
