// A program with windows of every kind the look at the running programs tells apart, for the tests
// that start copies of it under other names. Its command line:
//   ventana TITLE   a window of its own titled TITLE (unowned, no tool window)
//   propia TITLE    its only window of its own titled TITLE, owned but marked for the taskbar
//   ninguna         no window of its own
// and in every case the windows that are none of the program's own: a tool window, a hidden one,
// one owned by another, and one without a title. None takes the activation from the tests. It runs
// until it is ended.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

constexpr wchar_t kClass[] = L"TizmoPruebaVentanas";

HWND Make(DWORD exStyle, const wchar_t* title, DWORD style, HWND owner, int slot) {
  // Small, in a row along the top of the screen, away from where the tests' windows lie.
  return ::CreateWindowExW(exStyle, kClass, title, style, 8 + slot * 130, 8, 120, 60, owner,
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

void Show(HWND hwnd) {
  if (hwnd) ::ShowWindow(hwnd, SW_SHOWNOACTIVATE);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = ::DefWindowProcW;
  wc.hInstance = instance;
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kClass;
  if (!::RegisterClassExW(&wc)) return 1;

  int argc = 0;
  wchar_t** argv = ::CommandLineToArgvW(::GetCommandLineW(), &argc);
  if (!argv || argc < 2) return 2;
  const std::wstring kind = argv[1];
  const std::wstring title = argc > 2 ? argv[2] : L"";
  ::LocalFree(argv);

  constexpr DWORD kOverlapped = WS_OVERLAPPEDWINDOW;
  // The windows that are none of its own come first, so that a window of its own is the frontmost.
  HWND anchor = Make(0, L"Ancla de prueba", kOverlapped, nullptr, 0);  // stays hidden
  Show(Make(WS_EX_TOOLWINDOW, L"Herramienta de prueba", kOverlapped, nullptr, 1));
  Make(0, L"Oculta de prueba", kOverlapped, nullptr, 2);  // never shown
  Show(Make(0, L"Poseída de prueba", kOverlapped, anchor, 3));
  Show(Make(0, L"", kOverlapped, nullptr, 4));
  if (kind == L"ventana") {
    Show(Make(0, title.c_str(), kOverlapped, nullptr, 5));
  } else if (kind == L"propia") {
    Show(Make(WS_EX_APPWINDOW, title.c_str(), kOverlapped, anchor, 5));
  } else if (kind != L"ninguna") {
    return 2;
  }

  MSG msg;
  while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
  }
  return 0;
}
