// The reference program's entry (reference_window.h).

#include <windows.h>

#include "reference_window.h"

// Exit code 1 means that no window was created; otherwise the message loop supplies the code.
int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
  HWND hwnd = reference::CreateMainWindow(instance);
  if (hwnd == nullptr) return 1;
  ShowWindow(hwnd, show);
  return reference::RunMessageLoop();
}
