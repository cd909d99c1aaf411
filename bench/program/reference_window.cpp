/*
 * Registers a window class, creates a window of it and pumps messages until that window is
 * destroyed. Creation itself starts the timer and sends the first key pair; later pairs come from
 * WM_TIMER, so a message loop has to run on the creating thread. g_lastInjection carries the
 * schedule from one tick to the next.
 */
#include "reference_window.h"

namespace reference {
namespace {

constexpr wchar_t kClassName[] = L"TizmoBenchReference";
constexpr UINT_PTR kTimerId = 1;
constexpr UINT kTickMs = 1000;
constexpr ULONGLONG kCycleMs = 68800;  // the program's cycle: 4 s wait + 64.8 s of blinking
constexpr int kClientWidth = 427;      // the program's main window, at 96 DPI
constexpr int kClientHeight = 180;

ULONGLONG g_lastInjection = 0;

void InjectF15() {
  keybd_event(0x7E, 0x45, KEYEVENTF_EXTENDEDKEY, 0);
  keybd_event(0x7E, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP, 0);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE:
      // Returning -1 from WM_CREATE makes CreateWindowExW return null, so no window stays up
      // without its timer.
      if (SetTimer(hwnd, kTimerId, kTickMs, nullptr) == 0) return -1;
      InjectF15();
      g_lastInjection = GetTickCount64();
      return 0;
    case WM_TIMER:
      // Compared against the clock, not counted, so a late tick does not stretch the cycle.
      if (wParam == kTimerId && GetTickCount64() - g_lastInjection >= kCycleMs) {
        InjectF15();
        // Advances by the cycle, not to the present: when the tick at 69,000 ms injects, the next
        // pair is due at 137,600, not 137,800.
        g_lastInjection += kCycleMs;
      }
      return 0;
    case WM_DESTROY:
      KillTimer(hwnd, kTimerId);
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(hwnd, msg, wParam, lParam);
  }
}

}  // namespace

HWND CreateMainWindow(HINSTANCE instance) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  if (RegisterClassExW(&wc) == 0) return nullptr;

  constexpr DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;
  RECT frame{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  return CreateWindowExW(0, kClassName, L"Referencia", style, CW_USEDEFAULT, CW_USEDEFAULT,
                         frame.right - frame.left, frame.bottom - frame.top, nullptr, nullptr,
                         instance, nullptr);
}

int RunMessageLoop() {
  MSG msg;
  BOOL got;
  while ((got = GetMessageW(&msg, nullptr, 0, 0)) != 0) {
    // GetMessageW reports an error as -1, which is nonzero and would otherwise keep the loop
    // going.
    if (got == -1) return 1;
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return static_cast<int>(msg.wParam);
}

}  // namespace reference
