#include "ui/image_button.h"

#include <commctrl.h>

#include <utility>

#include "base/error.h"
#include "ui/app_context.h"
#include "ui/dpi.h"

namespace ui {

ImageButton::ImageButton(Container& parent, const ImageButtonDesc& desc)
    : SelfDrawn(parent, desc), view_(App()->Pictures(), desc) {
  PlaceInParent();
}

ImageButton::~ImageButton() {
  HWND tooltip = Parent() ? Parent()->Tooltip() : nullptr;
  if (Handle() && tooltip && ::IsWindow(tooltip)) {
    TTTOOLINFOW ti = ToolInfo();
    ::SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

HWND ImageButton::CreateHandle(HWND parent, const RECT& pixels) {
  // BS_NOTIFY: a double-click comes as BN_DOUBLECLICKED instead of a second click. BS_OWNERDRAW:
  // the class draws nothing itself (what it would draw on a change of focus or state goes to the
  // parent as WM_DRAWITEM, which nobody answers); this window repaints itself instead.
  return CreateSubclassed(WC_BUTTONW, WS_CHILD | WS_TABSTOP | BS_OWNERDRAW | BS_NOTIFY, parent,
                          pixels);
}

TTTOOLINFOW ImageButton::ToolInfo() const noexcept {
  TTTOOLINFOW ti{};
  ti.cbSize = sizeof ti;
  ti.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  ti.hwnd = ::GetParent(Handle());
  ti.uId = reinterpret_cast<UINT_PTR>(Handle());
  ti.lpszText = const_cast<wchar_t*>(Hint().c_str());
  return ti;
}

void ImageButton::Realized() {
  HWND tooltip = Parent() ? Parent()->Tooltip() : nullptr;
  if (!tooltip || !ShowHint() || Hint().empty()) return;
  TTTOOLINFOW ti = ToolInfo();
  if (!::SendMessageW(tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&ti))) {
    throw base::Error("TTM_ADDTOOL failed", 0);
  }
}

void ImageButton::Command(WORD code) {
  if (code == BN_DOUBLECLICKED) {
    if (OnDblClick) OnDblClick(*this);
  } else if (code == BN_CLICKED) {
    if (byKeyboard_ && !OnClick) {
      if (OnDblClick) OnDblClick(*this);
    } else {
      Click();
    }
  }
}

LRESULT ImageButton::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = Handle();
  switch (msg) {
    case WM_KEYUP:
    case BM_CLICK: {
      // The press that ends here comes from the keyboard (Form presses the focused button with
      // BM_CLICK on Enter).
      if (msg == WM_KEYUP && wparam != VK_SPACE) break;
      const bool was = std::exchange(byKeyboard_, true);
      const LRESULT result = CallBase(msg, wparam, lparam);
      byKeyboard_ = was;
      return result;
    }
    case WM_LBUTTONDOWN: {
      HWND before = ::GetFocus();
      const LRESULT result = CallBase(msg, wparam, lparam);
      focusBeforeMouse_ = before != hwnd ? before : nullptr;
      return result;
    }
    case WM_LBUTTONUP: {
      // The button took the focus when pressed; it goes back once the click has run.
      const LRESULT result = CallBase(msg, wparam, lparam);
      HWND before = std::exchange(focusBeforeMouse_, nullptr);
      if (before && ::GetFocus() == hwnd && ::IsWindow(before) && ::IsWindowEnabled(before) &&
          ::IsWindowVisible(before)) {
        ::SetFocus(before);
      }
      return result;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_UPDATEUISTATE: {
      // The focus rectangle comes and goes with the focus and the keyboard cues.
      if (msg != WM_UPDATEUISTATE) focused_ = msg == WM_SETFOCUS;
      const LRESULT result = CallBase(msg, wparam, lparam);
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    case WM_SETCURSOR:
      if (LOWORD(lparam) == HTCLIENT) {
        if (HCURSOR cursor = CursorFor(ControlCursor())) {
          ::SetCursor(cursor);
          return TRUE;
        }
      }
      break;
    default:
      break;
  }
  return SelfDrawn::HandleMessage(msg, wparam, lparam);
}

void ImageButton::Paint(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, BrushFor(Background()));
  view_.Draw(dc, client, Dpi());
  for (const Image* image : images_) {
    if (image->Visible()) image->Draw(dc);
  }
  // The focus shows once the keyboard has been used (the system's keyboard cues).
  if (focused_ && !(::SendMessageW(Handle(), WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS)) {
    RECT r = client;
    ::DrawFocusRect(dc, &r);
  }
}

void ImageButton::InvalidateArea(const RECT& area) {
  HWND hwnd = Handle();
  if (!hwnd) return;
  const RECT at = BoundsRect();
  RECT r = area;
  ::OffsetRect(&r, -at.left, -at.top);
  ::InvalidateRect(hwnd, &r, FALSE);
}

Image::Image(ImageButton& host, const ImageDesc& desc)
    : host_(host),
      view_(host.App()->Pictures(), desc),
      left_(desc.left),
      top_(desc.top),
      width_(desc.autoSize && view_.Get() ? view_.Get()->Width() : desc.width),
      height_(desc.autoSize && view_.Get() ? view_.Get()->Height() : desc.height),
      visible_(desc.visible) {
  host_.images_.push_back(this);
  if (visible_) host_.InvalidateArea(BoundsRect());
}

Image::~Image() {
  std::erase(host_.images_, this);
}

void Image::SetVisible(bool visible) {
  if (visible_ == visible) return;
  visible_ = visible;
  host_.InvalidateArea(BoundsRect());
}

RECT Image::BoundsRect() const noexcept {
  const UINT dpi = host_.Dpi();
  const int x = Scale(left_, dpi);
  const int y = Scale(top_, dpi);
  return RECT{x, y, x + Scale(width_, dpi), y + Scale(height_, dpi)};
}

void Image::Draw(HDC dc) const {
  const RECT at = host_.BoundsRect();
  RECT r = BoundsRect();
  ::OffsetRect(&r, -at.left, -at.top);
  view_.Draw(dc, r, host_.Dpi());
}

}  // namespace ui
