// A picture that can be pressed: a real button (the system's BUTTON class) that takes the focus
// with Tab, is pressed with Space or Enter and carries its caption for screen readers, and paints
// its picture itself over its parent's colour, with the images that lie over it (the mascot's eye
// lights) and, once the keyboard has been used, a focus rectangle. A press from the keyboard runs
// its click, or its double-click when it has no click. A mouse press leaves the focus where it
// was: the mascot is a picture to the mouse user, not a stop on the way. Its hint and cursor show
// over its window.
//
// An Image has no window: it lies over an image button and the button's window draws it, so
// showing or hiding it repaints that window where it lies and nothing else.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/picture_view.h"
#include "ui/self_drawn.h"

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

class Image;

class ImageButton : public SelfDrawn {
 public:
  ImageButton(Container& parent, const ImageButtonDesc& desc);
  ~ImageButton() override;

  RECT PictureRect() const noexcept { return view_.Rect(BoundsRect(), Dpi()); }
  void Command(WORD code) override;
  void Paint(HDC dc, const RECT& client) override;

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void Realized() override;
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  friend class Image;
  // The tooltip's entry for this window.
  TTTOOLINFOW ToolInfo() const noexcept;
  // Repaints `area` (the parent's client pixels) where this window shows it.
  void InvalidateArea(const RECT& area);

  PictureView view_;
  std::vector<const Image*> images_;  // bottom first
  bool byKeyboard_ = false;           // a press by Space or Enter is under way
  bool focused_ = false;              // between WM_SETFOCUS and WM_KILLFOCUS
  HWND focusBeforeMouse_ = nullptr;   // where the focus was when the mouse pressed the button
};

struct ImageDesc {
  // In the pixels of the button's parent at 96 DPI, as the button's own bounds.
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool visible = true;
  bool autoSize = false;  // the picture's own size at 96 DPI
  PictureSource picture{};
  bool proportional = false;  // fitted when larger than the image, keeping its aspect
  bool transparent = false;   // alpha (PNG) or the bottom-left colour (BMP) shows through
};

class Image {
 public:
  // Lies over `host`, above the images already there; `host` must outlive it.
  Image(ImageButton& host, const ImageDesc& desc);
  ~Image();
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }

  // Where the image lies, in the pixels of the button's parent (as the button's BoundsRect).
  RECT BoundsRect() const noexcept;
  // Where its picture is drawn there.
  RECT PictureRect() const noexcept { return view_.Rect(BoundsRect(), host_.Dpi()); }
  // Draws it into the button's `dc`, whose origin is the button's top-left corner.
  void Draw(HDC dc) const;

 private:
  ImageButton& host_;
  PictureView view_;
  int left_, top_, width_, height_;
  bool visible_;
};

}  // namespace ui
