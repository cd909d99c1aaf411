// Every message box the program shows goes through here, in a file of its own so that a test
// program can link a recorder in its place and see the boxes instead of blocking on them.
#pragma once

#include <windows.h>

#include <string>

namespace ui {

// MessageBoxW.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

}  // namespace ui
