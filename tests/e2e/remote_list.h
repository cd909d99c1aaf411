// Reads another process's list-view control: its rows' texts travel through memory allocated in
// that process, since the control's messages carry a pointer.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

// Each row's texts, `columns` of them from the left; empty when the list could not be read.
std::vector<std::vector<std::wstring>> ListRows(HANDLE process, HWND list, int columns);
// The row selected, or -1.
int ListSelection(HWND list);

}  // namespace e2e
