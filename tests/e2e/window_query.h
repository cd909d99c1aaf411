// Looking at another process's windows the way automation tools do: by class, text and geometry.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>
#include <vector>

namespace e2e {

std::wstring TextOf(HWND hwnd);
// A window's text as UTF-8, for test messages.
std::string Narrow(const std::wstring& text);
std::wstring ClassOf(HWND hwnd);
bool IsClass(HWND hwnd, std::wstring_view cls);  // case-insensitive, as class names are

// Visible (or, `visibleOnly` false, all) top-level windows of a process with the given caption.
std::vector<HWND> TopLevelWindows(DWORD pid, std::wstring_view caption, bool visibleOnly = true);
// Every top-level window of a process, whatever its caption, shown or not.
std::vector<HWND> AllTopLevelWindows(DWORD pid);
// All windows below `root`, in z-order per level.
std::vector<HWND> Descendants(HWND root);
// The first descendant of the class (empty: any) with exactly this text, or null.
HWND FindDescendant(HWND root, std::wstring_view cls, std::wstring_view text);

SIZE ClientSize(HWND hwnd);
RECT WindowRect(HWND hwnd);
// A rectangle given in the window's client coordinates, on the screen.
RECT ClientToScreenRect(HWND hwnd, RECT client);
POINT CentreOf(const RECT& rect);

}  // namespace e2e
