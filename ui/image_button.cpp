#include "ui/image_button.h"

#include <commctrl.h>

#include <utility>

#include "ui/error.h"
#include "ui/handle.h"

namespace ui {

ImageButton::ImageButton(Container& parent, const ImageButtonDesc& desc)
    : OwnerDrawn(parent, desc), view_(desc) {
  PlaceInParent();
}

ImageButton::~ImageButton() {
  // The window outlives this object by a little (WinControl destroys it): its last messages go
  // straight to the button class.
  if (Handle()) ::SetWindowLongPtrW(Handle(), GWLP_USERDATA, 0);
  HWND tooltip = Parent() ? Parent()->Tooltip() : nullptr;
  if (Handle() && tooltip && ::IsWindow(tooltip)) {
    TTTOOLINFOW ti = ToolInfo();
    ::SendMessageW(tooltip, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&ti));
  }
}

HWND ImageButton::CreateHandle(HWND parent, const RECT& pixels) {
  // BS_NOTIFY: a double-click comes as BN_DOUBLECLICKED instead of a second click.
  HWND hwnd =
      Check(::CreateWindowExW(0, WC_BUTTONW, Caption().c_str(),
                              WS_CHILD | WS_TABSTOP | BS_OWNERDRAW | BS_NOTIFY, pixels.left,
                              pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top,
                              parent, nullptr, ::GetModuleHandleW(nullptr), nullptr),
            "CreateWindowExW(BUTTON)");
  // Subclassed through the window's user data rather than SetWindowSubclass, which keeps its data
  // in a window property: looked up on every message, and under Wine each look-up is a round trip
  // to the server, while the eye lights repaint this window 41 times a cycle. The window is ours
  // and the subclass is never removed, which is what SetWindowSubclass guards.
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  const auto base = reinterpret_cast<WNDPROC>(::SetWindowLongPtrW(
      hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ImageButton::WindowProc)));
  if (!base) {
    ::DestroyWindow(hwnd);
    throw Error("SetWindowLongPtrW(GWLP_WNDPROC) failed", 0);
  }
  buttonProc_ = base;
  return hwnd;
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
    throw Error("TTM_ADDTOOL failed", 0);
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

LRESULT CALLBACK ImageButton::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (auto* self = reinterpret_cast<ImageButton*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
    return HandleGuarded([&] { return self->HandleMessage(hwnd, msg, wparam, lparam); });
  }
  return ::CallWindowProcW(buttonProc_, hwnd, msg, wparam, lparam);
}

LRESULT ImageButton::HandleMessage(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_KEYUP:
    case BM_CLICK: {
      // The press that ends here comes from the keyboard (Form presses the focused button with
      // BM_CLICK on Enter).
      if (msg == WM_KEYUP && wparam != VK_SPACE) break;
      const bool was = std::exchange(byKeyboard_, true);
      const LRESULT result = ::CallWindowProcW(buttonProc_, hwnd, msg, wparam, lparam);
      byKeyboard_ = was;
      return result;
    }
    case WM_LBUTTONDOWN: {
      HWND before = ::GetFocus();
      const LRESULT result = ::CallWindowProcW(buttonProc_, hwnd, msg, wparam, lparam);
      focusBeforeMouse_ = before != hwnd ? before : nullptr;
      return result;
    }
    case WM_LBUTTONUP: {
      // The button took the focus when pressed; it goes back once the click has run.
      const LRESULT result = ::CallWindowProcW(buttonProc_, hwnd, msg, wparam, lparam);
      HWND before = std::exchange(focusBeforeMouse_, nullptr);
      if (before && ::GetFocus() == hwnd && ::IsWindow(before) && ::IsWindowEnabled(before) &&
          ::IsWindowVisible(before)) {
        ::SetFocus(before);
      }
      return result;
    }
    case WM_PAINT: {
      // Painted here rather than by the button class, whose owner-draw path looks up the theme
      // and asks the parent for colours on every paint: the eye lights repaint this window 41
      // times a cycle. DrawItem gives the same pixels and focus rectangle either way.
      PaintDc paint(hwnd);
      DRAWITEMSTRUCT item{};
      item.CtlType = ODT_BUTTON;
      item.CtlID = static_cast<UINT>(::GetDlgCtrlID(hwnd));
      item.itemAction = ODA_DRAWENTIRE;
      item.itemState = focused_ ? ODS_FOCUS : 0;
      item.hwndItem = hwnd;
      item.hDC = paint.get();
      ::GetClientRect(hwnd, &item.rcItem);
      DrawItem(item);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      focused_ = msg == WM_SETFOCUS;
      break;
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
  return ::CallWindowProcW(buttonProc_, hwnd, msg, wparam, lparam);
}

}  // namespace ui
