/*
 * Replaces the program's clock and message box with versions a test controls, and runs the message
 * loop for a bounded time. File-level pointers and a time source carry the test's choices to the
 * free functions the program calls, so whoever sets one must put it back. Message boxes go to the
 * innermost recorder; with none in scope they become test failures. The modal guard's timer needs
 * a running message loop to fire.
 */
#include "tests/win/support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

#include "ui/clock.h"
#include "ui/local_time.h"
#include "ui/message_box.h"

namespace tizmo_test {
namespace {
TimeSource g_timeSource;                 // empty: the system's clock
MessageBoxes* g_messageBoxes = nullptr;  // the recorder in scope
}  // namespace

ui::Application& App() {
  static ui::Application app;
  return app;
}

// Hands back the source it replaces, so the caller can restore it; an empty one brings back the
// system's clock.
TimeSource SetTimeSource(TimeSource source) {
  return std::exchange(g_timeSource, std::move(source));
}

// Recorders nest: each keeps the one before it and reinstates it when destroyed, so they must end
// in reverse order.
MessageBoxes::MessageBoxes() : previous_(std::exchange(g_messageBoxes, this)) {}

MessageBoxes::~MessageBoxes() {
  g_messageBoxes = previous_;
}

int MessageBoxes::Record(HWND owner, const std::wstring& text, const std::wstring& caption,
                         UINT type) {
  shown_.push_back(Box{owner, text, caption, type});
  // The box counts as open before the callback runs, so a second one raised inside it makes
  // mostOpen_ 2. Only the outermost box runs the callback; otherwise a nested box would start it
  // again.
  mostOpen_ = std::max(mostOpen_, ++open_);
  if (open_ == 1 && whileShown_) whileShown_();
  --open_;
  return IDOK;
}

std::vector<std::wstring> MessageBoxes::Texts() const {
  std::vector<std::wstring> texts;
  for (const Box& b : shown_) texts.push_back(b.text);
  return texts;
}

void Pump(std::chrono::milliseconds window) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(window.count());
  for (;;) {
    while (ui::PumpMessage(App(), false)) {
    }
    const ULONGLONG now = ::GetTickCount64();
    // Tested before the subtraction below, which is unsigned and would wrap to a huge wait once
    // the deadline had passed.
    if (now >= end) return;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
  const ULONGLONG end = ::GetTickCount64() + static_cast<ULONGLONG>(limit.count());
  for (;;) {
    // The condition is checked before each message, so pumping stops as soon as one fulfils it and
    // later messages stay queued.
    while (!done() && ui::PumpMessage(App(), false)) {
    }
    if (done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(end - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

POINT ParkedPointer() {
  return POINT{::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1};
}

void ParkPointer() {
  const POINT parked = ParkedPointer();
  ASSERT_TRUE(::SetCursorPos(parked.x, parked.y));
}

namespace {
ModalGuard* g_modalGuard = nullptr;
}  // namespace

// A timer without a window is served by whichever loop dispatches this thread's messages, a modal
// one included.
ModalGuard::ModalGuard(const HWND& window, const char* failure, std::chrono::milliseconds after)
    : window_(window),
      failure_(failure),
      timer_(::SetTimer(nullptr, 0, static_cast<UINT>(after.count()), &ModalGuard::Fire)) {
  EXPECT_EQ(g_modalGuard, nullptr) << "one modal guard at a time";
  EXPECT_NE(timer_, 0u) << "SetTimer";
  g_modalGuard = this;
}

ModalGuard::~ModalGuard() {
  if (timer_) ::KillTimer(nullptr, timer_);
  g_modalGuard = nullptr;
}

void CALLBACK ModalGuard::Fire(HWND, UINT, UINT_PTR id, DWORD) {
  ::KillTimer(nullptr, id);
  // KillTimer leaves an already queued WM_TIMER in place, so a late one may find no guard or
  // another guard's id.
  ModalGuard* guard = g_modalGuard;
  if (!guard || guard->timer_ != id) return;
  guard->timer_ = 0;
  if (guard->window_ && ::IsWindow(guard->window_)) {
    ADD_FAILURE() << guard->failure_;
    ::PostMessageW(guard->window_, WM_CLOSE, 0, 0);
  }
}

HWND FindShownWindow(std::wstring_view text) {
  struct Search {
    std::wstring_view text;
    HWND found = nullptr;
  } search{text};
  ::EnumThreadWindows(
      ::GetCurrentThreadId(),
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        // WindowText keeps at most 255 characters, so a longer title can't match.
        if (!::IsWindowVisible(hwnd) || WindowText(hwnd) != s->text) return TRUE;
        s->found = hwnd;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::wstring WindowText(HWND hwnd) {
  wchar_t buffer[256] = {};
  ::GetWindowTextW(hwnd, buffer, 256);
  return buffer;
}

RECT RectInParent(HWND hwnd) {
  RECT r;
  ::GetWindowRect(hwnd, &r);
  ::MapWindowPoints(HWND_DESKTOP, ::GetParent(hwnd), reinterpret_cast<POINT*>(&r), 2);
  return r;
}

}  // namespace tizmo_test

// In place of the program's clock (ui/clock.cpp). A source that sets no wall-clock moment leaves
// the system's.
ui::LocalTime ui::Now() {
  if (!tizmo_test::g_timeSource) return ui::LocalTimeOf(ui::WallClock::now());
  ui::LocalTime now = tizmo_test::g_timeSource();
  // A default time_point marks the moment as unset.
  if (now.wall == ui::WallClock::time_point{}) now.wall = ui::WallClock::now();
  return now;
}

// In place of the program's message box (ui/message_box.cpp): no box may block a test.
int ui::ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption,
                       UINT type) {
  if (tizmo_test::MessageBoxes* boxes = tizmo_test::g_messageBoxes) {
    return boxes->Record(owner, text, caption, type);
  }
  ADD_FAILURE() << "unexpected message box \"" << ::testing::PrintToString(caption)
                << "\": " << ::testing::PrintToString(text);
  return IDOK;
}
