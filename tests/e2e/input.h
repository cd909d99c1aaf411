// Mouse and keyboard input as a user gives it: injected into the system's input stream, so it
// reaches whichever window is under the cursor or active.
#pragma once

#include <windows.h>

#include <chrono>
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

// Wine keeps a key state of its own and sets it to the X server's whenever one of its windows gets
// the X focus or the pointer. Keys sent with SendInput are unknown to X: a key held across that
// moment is let go, and its next repeat comes as a fresh press. A window that has just appeared
// gets the X focus a little after its program first idles, so a held key must wait for that.
class XFocusWatch {
 public:
  // Parks the pointer on the bare desktop, where no window of a program appears and none reacts to
  // it, and holds down a key that nothing here uses. Made before the window appears.
  XFocusWatch();
  ~XFocusWatch();  // releases the key if Wine has not
  XFocusWatch(const XFocusWatch&) = delete;
  XFocusWatch& operator=(const XFocusWatch&) = delete;

  bool started() const { return started_; }
  // Waits until Wine has let the key go: a window has taken the X focus since this was made.
  bool WaitForFocus(std::chrono::milliseconds timeout) const;

 private:
  bool started_ = false;
};

}  // namespace e2e
