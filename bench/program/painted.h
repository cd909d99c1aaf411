// Whether a window shows its first complete paint: the harness asks it of another process's main
// window, the start-up timeline of its own.
#pragma once

#include <windows.h>

#include <vector>

namespace bench {

// Every child window of `parent`, at any depth.
std::vector<HWND> Descendants(HWND parent);

// nullptr when `window` and every visible descendant have been painted; otherwise what still
// waits for a paint ("the main window" or "a control").
const char* WhatStillNeedsPaint(HWND window);

}  // namespace bench
