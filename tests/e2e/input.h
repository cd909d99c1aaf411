// Mouse and keyboard input as a user gives it: injected into the system's input stream, so it
// reaches whichever window is under the cursor or active.
#pragma once

#include <windows.h>

#include <initializer_list>

namespace e2e {

// Each returns false when the system refused the input.
bool ClickAt(POINT screen);
bool DoubleClickAt(POINT screen);
// Presses the keys in order and releases them in reverse order (Alt+F4 is {VK_MENU, VK_F4}).
bool PressKeys(std::initializer_list<WORD> keys);
// Holds a key down as the keyboard's auto-repeat does: its press, `repeats` more presses, then
// its release.
bool HoldKey(WORD vk, int repeats);

}  // namespace e2e
