// Waits for a process to end without a thread of the program's own and without polling: the
// system's thread pool waits on the handle and, when the process ends, a message is posted to a
// window of the UI thread. UI thread only.
#pragma once

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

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

  WPARAM Cookie() const noexcept { return cookie_; }

 private:
  static void CALLBACK Ended(void* self, BOOLEAN timedOut);

  base::UniqueHandle process_;
  HWND window_;
  UINT message_;
  WPARAM cookie_;
  HANDLE wait_ = nullptr;
};

// A process of a program by its name, as found running.
struct ProcesoEncontrado {
  DWORD pid = 0;
  std::wstring nombre;  // its file's name, in the case the file has
};

// For each of `nombres` (programs' file names, case aside) that runs in the user's session, the
// first of its processes found, in `nombres`' order; this process is never one of them.
std::vector<ProcesoEncontrado> BuscarProgramas(const std::vector<std::wstring>& nombres);

// Watches programs by their names: which of them run. While one runs the system waits for its
// process and nothing is looked at until a watched process ends; while none runs, or one runs out
// of reach (another user's rights), the processes are looked at every few seconds by a timer on
// `window`. With no name, nothing. UI thread only.
class ProgramsWatch {
 public:
  // Ends of processes are posted to `window` as `endedMessage` with a number taken from
  // `cookies`, which numbers the watches of every kind alike; the looks come as WM_TIMER `timer`.
  ProgramsWatch(HWND window, UINT endedMessage, UINT_PTR timer, WPARAM& cookies);
  ~ProgramsWatch();
  ProgramsWatch(const ProgramsWatch&) = delete;
  ProgramsWatch& operator=(const ProgramsWatch&) = delete;

  // Watches `nombres` from now on; the ones that run now, each named as its file is.
  std::vector<std::wstring> Watch(std::vector<std::wstring> nombres);
  // Looks again, at its timer or when a process it waits for ends: the ones that run now, if they
  // are not the ones it found last.
  std::optional<std::vector<std::wstring>> Look();
  // Whether an end posted with `cookie` is one of this watch's.
  bool Owns(WPARAM cookie) const noexcept;

 private:
  HWND window_;
  UINT endedMessage_;
  UINT_PTR timer_;
  WPARAM& cookies_;
  std::vector<std::wstring> nombres_;
  std::vector<std::wstring> enMarcha_;
  std::vector<std::unique_ptr<ProcessWatch>> esperas_;
  bool mirando_ = false;  // the timer runs
};

}  // namespace tizmo
