// Control and WinControl: the part of the window base that every control kind shares.
#include "ui/window.h"

#include <algorithm>

#include "ui/app_context.h"
#include "ui/dpi.h"

namespace ui {

void WinControl::PlaceInParent() {
  if (Container* parent = Parent()) parent->PlaceNewChild(*this);
}

void Control::Join() {
  if (!parent_) return;
  // A control made without an owner has no application yet and takes its parent's; one already set
  // is kept.
  if (!App()) SetApp(parent_->App());
  parent_->AddChild(*this);
}

// The parent lists its children by plain pointer, so the control must leave that list before it
// goes.
Control::~Control() {
  if (parent_) parent_->RemoveChild(*this);
}

void Control::MoveTo(Container& parent) {
  if (parent_ == &parent) return;
  if (parent_) parent_->RemoveChild(*this);
  parent_ = &parent;
  if (!App()) SetApp(parent.App());
  parent.AddChild(*this);
}

void Control::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  VisibleChanged();
}

// Walks up through the parents: one hidden ancestor is enough for false, even if this control's
// own flag is set.
bool Control::Showing() const noexcept {
  for (const Control* c = this; c; c = c->parent_) {
    if (!c->visible_) return false;
  }
  return true;
}

void Control::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  EnabledChanged();
}

void Control::SetCaption(std::wstring_view caption) {
  if (caption_ == caption) return;
  caption_.assign(caption);
  CaptionChanged();
}

UINT Control::Dpi() const noexcept {
  return parent_ ? parent_->Dpi() : kDesignDpi;
}

const FontSpec& Control::Font() const noexcept {
  // Static, so that the reference returned when no ancestor sets a font stays valid.
  static const FontSpec kDefault{};
  if (font_) return *font_;
  return parent_ ? parent_->Font() : kDefault;
}

void Control::Click() {
  if (OnClick) OnClick(*this);
}

void Control::Place(const RECT& pixels) {
  if (::EqualRect(&pixels, &pixels_)) return;
  // Called on both sides of the change, so that the old area can be repainted as well as the new
  // one.
  Invalidate();
  pixels_ = pixels;
  Invalidate();
}

// Sizes are scaled from the design first, then the anchors decide what a changed client does. At
// 96 DPI, a control at left 300, 80 wide, in a designed width of 400 has 20 to its right. In a
// client 500 wide, the right anchor alone moves it to x = 500 - 20 - 80 = 400; left and right
// together keep x = 300 and stretch it to 500 - 20 - 300 = 180.
RECT Control::Arrange(const RECT& client, SIZE designed, UINT dpi) const {
  const int clientW = client.right - client.left;
  const int clientH = client.bottom - client.top;
  int w = Scale(width_, dpi);
  int h = Scale(height_, dpi);
  int x = Scale(left_, dpi);
  int y = Scale(top_, dpi);
  // Distances to the right and bottom edges of the designed client area.
  const int right = Scale(designed.cx - left_ - width_, dpi);
  const int bottom = Scale(designed.cy - top_ - height_, dpi);
  if (anchors_ & akRight) {
    if (anchors_ & akLeft) {
      // A client narrower than the two margins gives width 0, not a negative one.
      w = std::max(0, clientW - right - x);
    } else {
      x = clientW - right - w;
    }
  }
  if (anchors_ & akBottom) {
    if (anchors_ & akTop) {
      h = std::max(0, clientH - bottom - y);
    } else {
      y = clientH - bottom - h;
    }
  }
  return RECT{client.left + x, client.top + y, client.left + x + w, client.top + y + h};
}

void Control::VisibleChanged() {
  Invalidate();
}

WinControl::~WinControl() {
  // The field is null before DestroyWindow runs, so messages sent during destruction find no
  // handle here.
  if (hwnd_) ::DestroyWindow(std::exchange(hwnd_, nullptr));
}

void WinControl::SetFocus() {
  if (hwnd_) ::SetFocus(hwnd_);
}

bool WinControl::Focused() const noexcept {
  return hwnd_ && ::GetFocus() == hwnd_;
}

void WinControl::Invalidate() {
  if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// The handle is stored before the font, the enabled state and Realized are applied, and showing
// comes last, so the window first appears finished. One without a parent is not shown here.
void WinControl::Realize(HWND parent, const RECT& pixels) {
  Control::Place(pixels);
  HWND hwnd = CreateHandle(parent, pixels);
  hwnd_ = hwnd;
  ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(App()->Fonts().Get(Font(), Dpi())),
                 FALSE);
  if (!Enabled()) ::EnableWindow(hwnd_, FALSE);
  Realized();
  if (Visible() && Parent()) ::ShowWindow(hwnd_, SW_SHOWNA);
}

void WinControl::Place(const RECT& pixels) {
  // Returns early for an unchanged rectangle, but the window is still positioned below.
  Control::Place(pixels);
  if (hwnd_) {
    ::SetWindowPos(hwnd_, nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
                   pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void WinControl::CaptionChanged() {
  if (hwnd_) ::SetWindowTextW(hwnd_, Caption().c_str());
}

void WinControl::VisibleChanged() {
  if (hwnd_) ::ShowWindow(hwnd_, Visible() ? SW_SHOWNA : SW_HIDE);
}

void WinControl::EnabledChanged() {
  // Without a window only the flag changes; Realize applies it later.
  if (!hwnd_) return;
  // The system leaves the focus on nothing when the focused window is disabled, and a keyboard
  // user is then stuck: it goes on to the next control, as the dialog navigation would.
  HWND focus = ::GetFocus();
  // Must be read before EnableWindow, which takes the focus away; IsChild covers focus held by an
  // inner window.
  const bool hadFocus = !Enabled() && focus && (focus == hwnd_ || ::IsChild(hwnd_, focus));
  ::EnableWindow(hwnd_, Enabled());
  if (!hadFocus) return;
  HWND root = ::GetAncestor(hwnd_, GA_ROOT);
  // The search can come back to the same window when there is no other tab stop, and then the
  // focus is left alone.
  if (HWND next = ::GetNextDlgTabItem(root, hwnd_, FALSE); next && next != hwnd_) ::SetFocus(next);
}

void WinControl::FontChanged() {
  if (hwnd_) {
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(App()->Fonts().Get(Font(), Dpi())),
                   TRUE);
  }
}

}  // namespace ui
