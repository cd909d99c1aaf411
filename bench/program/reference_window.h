// The yardstick for the program's benchmark: the least a Win32 program can do and still keep the
// computer awake the same way. A plain window with a 1 s timer that injects the F15 pair at once
// and then every 68.8 s, and nothing else: no pictures, no controls, no worker thread, no manifest.
// Whatever this costs under a given system (Wine included) is the platform's share.
// reference.cpp runs it; reference_steps.cpp runs it with a reading after each step.
#pragma once

#include <windows.h>

namespace reference {

// Registers the window class and creates the window (which starts its timer and injects the first
// pair); nullptr when either fails.
HWND CreateMainWindow(HINSTANCE instance);

// The message loop, until the window is gone; returns the exit code.
int RunMessageLoop();

}  // namespace reference
