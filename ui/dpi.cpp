#include "ui/dpi.h"

#include "ui/system_function.h"

namespace ui {
namespace {

// The function `name` of the loaded system DLL `module` as type F, or nullptr where this Windows
// lacks it. Not cached: every caller is rare (window creation, a DPI change).
template <class F>
F Find(const wchar_t* module, const char* name) noexcept {
  HMODULE dll = ::GetModuleHandleW(module);
  if (!dll) return nullptr;
  const FARPROC proc = FindSystemFunction(dll, name);
  // Through void(*)(), the one function type that converts to every other without a warning.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace

UINT SystemDpi() {
  if (auto get = Find<decltype(&::GetDpiForSystem)>(L"user32.dll", "GetDpiForSystem")) return get();
  HDC screen = ::GetDC(nullptr);
  const int dpi = screen ? ::GetDeviceCaps(screen, LOGPIXELSX) : 0;
  if (screen) ::ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<UINT>(dpi) : kDesignDpi;
}

UINT WindowDpi(HWND hwnd) {
  if (auto get = Find<decltype(&::GetDpiForWindow)>(L"user32.dll", "GetDpiForWindow")) {
    if (const UINT dpi = get(hwnd)) return dpi;
  }
  return SystemDpi();
}

void AdjustWindowRectForDpi(RECT& rect, DWORD style, DWORD exStyle, UINT dpi) {
  if (auto adjust =
          Find<decltype(&::AdjustWindowRectExForDpi)>(L"user32.dll", "AdjustWindowRectExForDpi")) {
    adjust(&rect, style, FALSE, exStyle, dpi);
  } else {
    ::AdjustWindowRectEx(&rect, style, FALSE, exStyle);
  }
}

int SystemMetricForDpi(int index, UINT dpi) {
  if (auto get =
          Find<decltype(&::GetSystemMetricsForDpi)>(L"user32.dll", "GetSystemMetricsForDpi")) {
    return get(index, dpi);
  }
  return ::GetSystemMetrics(index);
}

bool RequestPerMonitorAwareness() {
  auto set = Find<decltype(&::SetProcessDpiAwarenessContext)>(L"user32.dll",
                                                              "SetProcessDpiAwarenessContext");
  return set && set(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2);
}

bool LoadSystemDllsFromSystem32Only() {
  auto set =
      Find<decltype(&::SetDefaultDllDirectories)>(L"kernel32.dll", "SetDefaultDllDirectories");
  return set && set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace ui
