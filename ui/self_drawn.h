// A system control (a static text, a button) that paints its own pixels: the window carries the
// text, role and focus that screen readers and the keyboard need, while what it shows is ours,
// drawn over its parent's colour so that it looks as if painted on the parent. WM_PAINT and
// WM_PRINTCLIENT go to one Paint, through a back buffer no larger than what is invalid.
//
// The window is subclassed through its user data rather than SetWindowSubclass, which keeps its
// data in a window property: looked up on every message, and under Wine each look-up is a round
// trip to the server, while the eye lights repaint the mascot's window 41 times a cycle. The window
// is ours and the subclass is never removed, which is what SetWindowSubclass guards.
#pragma once

#include <windows.h>

#include "ui/window.h"

namespace ui {

class KeptDc;

class SelfDrawn : public WinControl {
 public:
  ~SelfDrawn() override;

  // The control's pixels, in its client coordinates (`dc` may be a back buffer).
  virtual void Paint(HDC dc, const RECT& client) = 0;

 protected:
  template <class Desc>
  SelfDrawn(Container& parent, const Desc& desc)
      : WinControl(nullptr, &parent, desc), paintDc_(PaintDcOf(*this)) {}

  // Creates a window of the system class `className` and subclasses it.
  HWND CreateSubclassed(const wchar_t* className, DWORD style, HWND parent, const RECT& pixels);
  // Messages for the window; what a derived class does not handle goes to CallBase.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // The system class's own handling.
  LRESULT CallBase(UINT msg, WPARAM wparam, LPARAM lparam);
  // The colour the control is drawn on: its parent's.
  Color Background() const noexcept;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  static KeptDc& PaintDcOf(const SelfDrawn& control);

  // The application's, looked up once: the eye lights repaint a control 41 times a cycle.
  KeptDc& paintDc_;
  WNDPROC base_ = nullptr;
};

}  // namespace ui
