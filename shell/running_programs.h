// The programs now running with a window of their own: those the taskbar shows a button for. What
// the user picks from when the program is to stay active while one of them runs.
#pragma once

#include <string>
#include <vector>

namespace shell {

struct RunningProgram {
  std::wstring nombre;  // its image's file name, "obs64.exe"
  std::wstring titulo;  // the title of one of its windows, the frontmost
  friend bool operator==(const RunningProgram&, const RunningProgram&) = default;
};

// Sorted by name regardless of case, each name once (the processes of one image are one program),
// without this process. A window of its own is shown, not cloaked (a suspended store app's frame),
// has a title, and is either unowned and no tool window, or marked for the taskbar
// (WS_EX_APPWINDOW). A process that cannot be asked its image is left out, and so is a window that
// goes while it is looked at. Throws nothing but std::bad_alloc.
std::vector<RunningProgram> RunningPrograms();

}  // namespace shell
