// The program's instances as another process meets them: their windows for orders, and a stand-in
// for one, a window of that class as another program could make, which is what a start with an
// order or /estado meets when an instance is closing, out of reach, hung or of an older version.
#pragma once

#include <windows.h>

#include <thread>
#include <vector>

namespace e2e {

// The class of an instance's window for orders: how a second start finds it.
inline constexpr wchar_t kOrdersClass[] = L"TizmoOrdenes";

// The order windows of the instances that run, or of the one process `pid`.
std::vector<HWND> OrderWindows(DWORD pid = 0);

// Made and answered by a thread of its own, so that the test's thread can wait for the process that
// asks.
class StandInInstance {
 public:
  // Registers the class with `answer` as its window procedure and makes the window; Made() says
  // whether that worked.
  explicit StandInInstance(WNDPROC answer);
  // Ends the thread (its window with it) and unregisters the class.
  ~StandInInstance();
  StandInInstance(const StandInInstance&) = delete;
  StandInInstance& operator=(const StandInInstance&) = delete;

  bool Made() const { return thread_id_ != 0; }

 private:
  bool registered_ = false;
  DWORD thread_id_ = 0;
  std::thread thread_;
};

}  // namespace e2e
