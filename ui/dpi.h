// Layout values are given at 96 dots per inch and scaled once to the window's DPI.
//
// The DPI functions of Windows 10 are looked up at run time (base/system_function.h): a static
// import of any of them would make the loader refuse the program on the older systems its manifest
// names. Where one is missing, the classic call stands in; the manifest has set the awareness
// already.
#pragma once

#include <windows.h>

namespace ui {

inline constexpr UINT kDesignDpi = 96;

// MulDiv rounds to nearest, like the system does for its own metrics.
inline int Scale(int value, UINT dpi) {
  return ::MulDiv(value, static_cast<int>(dpi), kDesignDpi);
}

// GetDpiForSystem, or the screen's LOGPIXELSX.
UINT SystemDpi();
// GetDpiForWindow, or the system DPI (before Windows 10 every window has it).
UINT WindowDpi(HWND hwnd);
// AdjustWindowRectExForDpi, or AdjustWindowRectEx (whose metrics are the system DPI's).
void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi);
// GetSystemMetricsForDpi, or GetSystemMetrics.
int SystemMetricForDpi(int index, UINT dpi);
// SetProcessDpiAwarenessContext(per-monitor v2) where it exists. It fails when the manifest has
// set the awareness (and always under Wine 8), which is fine. Returns whether it succeeded.
bool RequestPerMonitorAwareness();

}  // namespace ui
