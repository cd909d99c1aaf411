// A picture that can be pressed: a real button (the system's BUTTON class, owner-drawn) that
// takes the focus with Tab, is pressed with Space or Enter and carries its caption for screen
// readers, while its parent paints it exactly as a windowless picture in z-order (so pictures
// painted over it, like the mascot's eye lights, still show). A press from the keyboard runs its
// click, or its double-click when it has no click. A mouse press leaves the focus where it was,
// as a picture's click always did. Its hint and cursor show over its window.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include "ui/image.h"
#include "ui/owner_drawn.h"

namespace ui {

struct ImageButtonDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";  // read by screen readers
  PictureSource picture{};
  bool proportional = false;  // fitted when larger than the control, keeping its aspect
  bool transparent = false;   // alpha (PNG) or the bottom-left colour (BMP) shows through
  Cursor cursor = Cursor::Default;
  const wchar_t* hint = nullptr;
  bool showHint = false;
  bool visible = true;
  int tabOrder = -1;  // -1: after those with an order, in declaration order
  NotifyEvent onClick{};
  NotifyEvent onDblClick{};  // also what Space and Enter do when it has no click
};

class ImageButton : public OwnerDrawn {
 public:
  ImageButton(Container& parent, const ImageButtonDesc& desc);
  ~ImageButton() override;

  RECT PictureRect() const noexcept { return view_.Rect(BoundsRect(), Dpi()); }
  void Draw(HDC dc) override { view_.Draw(dc, BoundsRect(), Dpi()); }
  void Command(WORD code) override;

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void Realized() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  // The tooltip's entry for this window.
  TTTOOLINFOW ToolInfo() const noexcept;

  // The system button's window procedure, which every image button passes its messages on to.
  static inline WNDPROC buttonProc_ = nullptr;
  PictureView view_;
  bool byKeyboard_ = false;          // a press by Space or Enter is under way
  bool focused_ = false;             // between WM_SETFOCUS and WM_KILLFOCUS
  HWND focusBeforeMouse_ = nullptr;  // where the focus was when the mouse pressed the button
};

}  // namespace ui
