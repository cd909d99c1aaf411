// Orders from the command line: to the program's instances that run on this desktop, by
// WM_COPYDATA to their main windows (found by their window class); and the box that says how the
// switches are written.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "command/command_line.h"

namespace tizmo {

// The main windows of the program's instances on this desktop, shown or hidden in the
// notification area.
std::vector<HWND> RunningInstances();

// Sends `orden` to an instance's main window; whether it took it. An instance that does not
// answer within a few seconds is left alone.
bool SendOrder(HWND window, const command::Orden& orden);

// The order a WM_COPYDATA carries, or nothing for any other data.
std::optional<command::Orden> ReceivedOrder(const COPYDATASTRUCT& data);

// Whether a process with this id runs now.
bool ProcessRuns(DWORD pid);

// The usage in a box, after `problem` when there is one (then as an error).
void ShowUsage(const std::wstring& problem);

}  // namespace tizmo
