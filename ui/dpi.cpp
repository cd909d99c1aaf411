/*
 * Each function looks up a newer user32 call by name on every use and takes an older route when
 * the lookup finds nothing. WindowDpi leans on SystemDpi, whose last resort is kDesignDpi, at
 * which Scale leaves values unchanged.
 */
#include "ui/dpi.h"

#include "base/system_function.h"

namespace ui {

UINT SystemDpi() {
  if (auto get =
          base::SystemFunction<decltype(&::GetDpiForSystem)>(L"user32.dll", "GetDpiForSystem")) {
    return get();
  }
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND hwnd) {
  if (auto get =
          base::SystemFunction<decltype(&::GetDpiForWindow)>(L"user32.dll", "GetDpiForWindow")) {
    // Zero is the system's answer for an invalid handle; passing it on would make Scale shrink
    // every size to 0.
    if (const UINT dpi = get(hwnd)) return dpi;
  }
  return SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  if (auto adjust = base::SystemFunction<decltype(&::AdjustWindowRectExForDpi)>(
          L"user32.dll", "AdjustWindowRectExForDpi")) {
    // FALSE means no menu bar is counted in the frame height.
    adjust(&rect, style, FALSE, exStyle, dpi);
  } else {
    ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
}

int SystemMetricForDpi(int index, UINT dpi) {
  if (auto get = base::SystemFunction<decltype(&::GetSystemMetricsForDpi)>(
          L"user32.dll", "GetSystemMetricsForDpi")) {
    return get(index, dpi);
  }
  return ::GetSystemMetrics(index);
}

bool RequestPerMonitorAwareness() {
  auto set = base::SystemFunction<decltype(&::SetProcessDpiAwarenessContext)>(
      L"user32.dll", "SetProcessDpiAwarenessContext");
  return set && set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

}  // namespace ui
