// Reads and sets another process's date-time picker. Its messages carry a pointer, so the value
// travels through memory allocated in that process. Setting it sends no change notification, as
// when a program sets its own picker.
#pragma once

#include <windows.h>

#include <optional>

namespace e2e {

// Minutes since midnight shown by the picker (hours and minutes), if it holds a valid time.
std::optional<int> PickerMinuteOfDay(HANDLE process, HWND picker);
// Sets the picker to today at that minute (seconds zero); false if it refused.
bool SetPickerMinuteOfDay(HANDLE process, HWND picker, int minute_of_day);

}  // namespace e2e
