/*
 * A dedicated thread installs the low-level keyboard hook and pumps messages, because Windows
 * calls the hook procedure on the installing thread. Each F15 event is appended to a list under
 * the mutex, and waiters are woken. Readers on other threads get copies of the whole list, which
 * is never cleared.
 */
#include "key_watch.h"

#include <atomic>

#include "tests/support/handle.h"

namespace e2e {
namespace {

constexpr DWORD kVkF15 = 0x7E;

// A low-level hook procedure gets no context pointer; there is one watch at a time.
std::atomic<KeyWatch*> g_watch{nullptr};

}  // namespace

KeyWatch::KeyWatch() {
  thread_ = std::thread([this] { Run(); });
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [this] { return started_; });
}

KeyWatch::~KeyWatch() {
  if (thread_.joinable()) {
    // WM_QUIT makes GetMessageW return 0, ending the loop in Run; without a hook, Run returns by
    // itself and the join still succeeds.
    if (thread_id_ != 0) ::PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
    thread_.join();
  }
}

void KeyWatch::Run() {
  // Touching the queue first makes sure it exists before PostThreadMessage can target it.
  MSG msg;
  ::PeekMessageW(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
  KeyWatch* expected = nullptr;
  tizmo_test::UniqueHook hook;
  // A second watch made while one is alive fails this exchange, so it installs no hook and
  // installed() stays false.
  if (g_watch.compare_exchange_strong(expected, this)) {
    hook.reset(::SetWindowsHookExW(WH_KEYBOARD_LL, HookProc, ::GetModuleHandleW(nullptr), 0));
    if (!hook) g_watch = nullptr;
  }
  {
    std::lock_guard lock(mutex_);
    thread_id_ = ::GetCurrentThreadId();
    installed_ = static_cast<bool>(hook);
    started_ = true;
  }
  changed_.notify_all();
  if (!hook) return;

  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  hook.reset();
  g_watch = nullptr;
}

LRESULT CALLBACK KeyWatch::HookProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION) {
    if (KeyWatch* watch = g_watch.load()) {
      watch->Record(*reinterpret_cast<const KBDLLHOOKSTRUCT*>(lparam));
    }
  }
  return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

void KeyWatch::Record(const KBDLLHOOKSTRUCT& key) {
  // Press and release both get through, so one tap adds two events.
  if (key.vkCode != kVkF15) return;
  {
    std::lock_guard lock(mutex_);
    events_.push_back({key.vkCode, key.scanCode, key.flags, key.time, Clock::now()});
  }
  changed_.notify_all();
}

std::vector<KeyEvent> KeyWatch::Events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<KeyEvent> KeyWatch::WaitForEvents(std::size_t count, Clock::time_point deadline) const {
  std::unique_lock lock(mutex_);
  // On timeout the result holds fewer than `count` events.
  changed_.wait_until(lock, deadline, [&] { return events_.size() >= count; });
  return events_;
}

}  // namespace e2e
