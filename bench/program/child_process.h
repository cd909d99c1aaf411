// A program that the harness starts and watches from outside, as a user's desktop would see it.
#pragma once

#include <windows.h>

#include <string>

#include "tests/support/handle.h"

namespace bench {

// Milliseconds on the performance counter.
double NowMs();

class ChildProcess {
 public:
  // Starts the program in its own folder; its start-up clock starts just before CreateProcess.
  explicit ChildProcess(const std::wstring& exePath);
  // A process that is still running here has failed a step: it is terminated.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  // Waits until the process first sits idle waiting for input, which it does only once its
  // message queue holds no more paint requests; then checks that its main window is on screen
  // and that neither it nor any child still needs painting. Returns the milliseconds from
  // CreateProcess to that point. Throws when either check fails: then "idle" did not mean
  // "painted" and the figure would be wrong.
  double WaitUntilPainted(DWORD timeoutMs);

  HANDLE process() const { return process_.get(); }
  DWORD pid() const { return pid_; }
  HWND mainWindow() const { return mainWindow_; }

  // The button with this caption among the main window's descendants; throws if there is none.
  HWND FindButton(const wchar_t* caption) const;
  // Presses a button the way a click does (BM_CLICK), and returns once its handler has run.
  static void Click(HWND button);

  // Asks the main window to close and waits for the process to end. Returns false (and ends the
  // process) if it is still running after timeoutMs; exitCode then holds nothing useful.
  bool Close(DWORD timeoutMs, DWORD& exitCode);

 private:
  tizmo_test::UniqueHandle process_;
  DWORD pid_ = 0;
  double startMs_ = 0;
  HWND mainWindow_ = nullptr;
};

}  // namespace bench
