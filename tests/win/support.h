// Helpers shared by the window tests.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/application.h"
#include "ui/clock.h"

namespace tizmo_test {

// The application that the tests' forms belong to, as the program's entry makes one.
ui::Application& App();

struct Box {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};

// Records message boxes instead of showing them: these test programs link a ui::ShowMessageBox of
// their own (support.cpp). While one is in scope it collects the boxes; outside, a box is a test
// failure.
class MessageBoxes {
 public:
  MessageBoxes();
  ~MessageBoxes();
  MessageBoxes(const MessageBoxes&) = delete;
  MessageBoxes& operator=(const MessageBoxes&) = delete;

  const std::vector<Box>& Shown() const { return shown_; }
  std::vector<std::wstring> Texts() const;
  // Runs while a box is up, as a real box's message loop runs timers and clicks meanwhile; only
  // for the outermost box, so that boxes stacked by the action do not recurse without end.
  void WhileShown(std::function<void()> action) { whileShown_ = std::move(action); }
  // The most boxes that were up at the same time.
  int MostOpenAtOnce() const { return mostOpen_; }

  // What the linked ShowMessageBox does while this recorder is in scope.
  int Record(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

 private:
  MessageBoxes* previous_;
  std::vector<Box> shown_;
  std::function<void()> whileShown_;
  int open_ = 0;
  int mostOpen_ = 0;
};

// The clock that the program's schedule reads: these test programs link a ui::Now() of their own
// (support.cpp), which asks `source`, or the system's clock while none is set. Returns the source
// it replaces.
using TimeSource = std::function<ui::LocalTime()>;
TimeSource SetTimeSource(TimeSource source);

// Handles the messages already queued, and those that arrive within `window`, then returns. Used
// where another thread posts to our windows: it waits for messages, it does not poll.
void Pump(std::chrono::milliseconds window = std::chrono::milliseconds(0));
// Handles messages as they come until `done` holds, for at most `limit`; returns whether it holds.
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit);

// Where the window tests keep the mouse pointer: the screen's bottom-right corner, where no test
// window lies unless a test puts it there. The pointer is put there once, at the start, and never
// moved again. Under Wine's virtual desktop every move of the pointer is also reported by the
// desktop's own process, late and in its own time, and such a late report can undo a later move:
// a test that needs the pointer over something moves the window under the pointer instead.
POINT ParkedPointer();
void ParkPointer();

// This thread's visible top-level window with this text, or nullptr: how code that runs inside a
// modal loop (a thread timer) finds the window shown modally.
HWND FindShownWindow(std::wstring_view text);

// Should the window that `window` names (filled in later, from inside the modal loop) still be up
// when `after` has passed, fails the test with `failure` and closes it: a modal loop that a test
// starts never waits for ever. Disarmed when it goes out of scope; one at a time.
class ModalGuard {
 public:
  ModalGuard(const HWND& window, const char* failure,
             std::chrono::milliseconds after = std::chrono::seconds(3));
  ~ModalGuard();
  ModalGuard(const ModalGuard&) = delete;
  ModalGuard& operator=(const ModalGuard&) = delete;

 private:
  static void CALLBACK Fire(HWND, UINT, UINT_PTR id, DWORD);

  const HWND& window_;
  const char* failure_;
  UINT_PTR timer_;
};

// The window's text, as a screen reader reads it.
std::wstring WindowText(HWND hwnd);

// The window's rectangle relative to its parent's client area.
RECT RectInParent(HWND hwnd);

}  // namespace tizmo_test
