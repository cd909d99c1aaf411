// Waits for a process to end without a thread of the program's own and without polling: the
// system's thread pool waits on the handle and, when the process ends, a message is posted to a
// window of the UI thread. UI thread only.
#pragma once

#include <windows.h>

#include "base/handle.h"

namespace tizmo {

class ProcessWatch {
 public:
  // Posts `message` with `cookie` as wParam to `window` once `process` (opened with SYNCHRONIZE)
  // has ended. Throws base::Error when the wait cannot be registered.
  ProcessWatch(base::UniqueHandle process, HWND window, UINT message, WPARAM cookie);
  // Stops waiting; returns once a post that was under way has been made.
  ~ProcessWatch();
  ProcessWatch(const ProcessWatch&) = delete;
  ProcessWatch& operator=(const ProcessWatch&) = delete;

 private:
  static void CALLBACK Ended(void* self, BOOLEAN timedOut);

  base::UniqueHandle process_;
  HWND window_;
  UINT message_;
  WPARAM cookie_;
  HANDLE wait_ = nullptr;
};

}  // namespace tizmo
