// Orders from the command line of another process: each running instance takes them at a
// message-only window of its own class (names::kOrdersClass), by WM_COPYDATA; a new process finds
// the instances by that class, under a lock that lets only one start at a time become an instance.
// And the box that says how the switches are written.
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/handle.h"
#include "command/command_line.h"
#include "ui/message_window.h"

namespace ui {
class AppContext;
}

namespace tizmo {

// An instance's state as /estado reports it: whether it is active, and its caption's text.
struct InstanceState {
  bool active = false;
  std::wstring text;
};

// An instance's window for orders from other processes. What it takes is exactly what
// command::Decodificar accepts; any other data is answered as not taken. It also answers, and
// changes nothing by it, another process that asks for the state (AskState).
class OrderInbox {
 public:
  // `state` reads the instance's state now, on the UI thread. Throws base::Error when the window
  // cannot be made.
  OrderInbox(ui::AppContext& app, command::Ordenar ordenar, std::function<InstanceState()> state);

  HWND Handle() const noexcept { return window_.Handle(); }

 private:
  command::Ordenar ordenar_;
  std::function<InstanceState()> state_;
  ui::MessageWindow window_;
};

// Held while a start with an order looks for the running instances and, finding none, becomes one
// (until its OrderInbox is there): of starts at the same moment, one becomes the instance and the
// others find it. Waits at most `patience` for a start that holds it; one that holds it longer, or
// a lock that cannot be made, leaves this start to go on as if it held it.
class StartLock {
 public:
  explicit StartLock(std::chrono::milliseconds patience);
  ~StartLock();
  StartLock(const StartLock&) = delete;
  StartLock& operator=(const StartLock&) = delete;

  // Lets the next start go on.
  void Release();

 private:
  base::UniqueHandle mutex_;
  bool held_ = false;
};

// The order windows of the program's instances on this desktop.
std::vector<HWND> RunningInstances();

// Sends `orden` to an instance's order window; whether it took it. An instance that is closing,
// hung past a few seconds, or out of reach (of a higher integrity level) takes nothing.
bool SendOrder(HWND inbox, const command::Orden& orden);

// Asks an instance's order window for its state, without changing it. Nothing when it does not
// answer: closing or gone, hung past a few seconds, out of reach (of a higher integrity level), or
// of a version that does not know the question.
std::optional<InstanceState> AskState(HWND inbox);

// Whether a process with this id runs now.
bool ProcessRuns(DWORD pid);

// The usage in a box, after `problem` when there is one (then as an error).
void ShowUsage(const std::wstring& problem);

}  // namespace tizmo
