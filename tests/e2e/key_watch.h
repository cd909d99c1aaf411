// Watches the system's keyboard input for the program's F15 events through a low-level keyboard
// hook, as any other program on the desktop would see them.
#pragma once

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>
#include <vector>

namespace e2e {

using Clock = std::chrono::steady_clock;

struct KeyEvent {
  DWORD vk;
  DWORD scan;
  DWORD flags;  // LLKHF_*
  DWORD time;   // the event's tick, as GetTickCount and GetLastInputInfo count
  Clock::time_point seen;
};

class KeyWatch {
 public:
  // Installs the hook on a thread of its own, which runs a message loop as the hook requires.
  // Returns once the hook is in place; installed() tells whether that worked.
  KeyWatch();
  ~KeyWatch();
  KeyWatch(const KeyWatch&) = delete;
  KeyWatch& operator=(const KeyWatch&) = delete;

  bool installed() const { return installed_; }

  // The F15 events seen so far.
  std::vector<KeyEvent> Events() const;
  // Waits until at least `count` F15 events have been seen or `deadline` passes; returns the
  // events seen by then.
  std::vector<KeyEvent> WaitForEvents(std::size_t count, Clock::time_point deadline) const;

 private:
  static LRESULT CALLBACK HookProc(int code, WPARAM wparam, LPARAM lparam);
  void Run();
  void Record(const KBDLLHOOKSTRUCT& key);

  mutable std::mutex mutex_;
  mutable std::condition_variable changed_;
  std::vector<KeyEvent> events_;
  bool started_ = false;
  bool installed_ = false;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

}  // namespace e2e
