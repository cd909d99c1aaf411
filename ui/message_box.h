// Every message box the program shows goes through here, so tests can see them instead of
// blocking on a modal box.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace ui {

using MessageBoxHandler = std::function<int(HWND owner, const std::wstring& text,
                                            const std::wstring& caption, UINT type)>;

// MessageBoxW, or the handler installed below.
int ShowMessageBox(HWND owner, const std::wstring& text, const std::wstring& caption, UINT type);

// Installs `handler` (empty: MessageBoxW again) and returns the one it replaces.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

}  // namespace ui
