#include "ui/self_drawn.h"

#include "ui/app_context.h"
#include "ui/back_buffer.h"
#include "ui/error.h"

namespace ui {

SelfDrawn::~SelfDrawn() {
  // The window outlives this object by a little (WinControl destroys it): its last messages go
  // straight to the system class.
  if (HWND hwnd = Handle()) ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
}

HWND SelfDrawn::CreateSubclassed(const wchar_t* className, DWORD style, HWND parent,
                                 const RECT& pixels) {
  HWND hwnd =
      base::Check(::CreateWindowExW(0, className, Caption().c_str(), style, pixels.left, pixels.top,
                                    pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr),
                  "CreateWindowExW");
  ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  base_ = reinterpret_cast<WNDPROC>(
      ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SelfDrawn::WindowProc)));
  if (!base_) {
    ::DestroyWindow(hwnd);
    throw base::Error("SetWindowLongPtrW(GWLP_WNDPROC) failed", 0);
  }
  return hwnd;
}

LRESULT CALLBACK SelfDrawn::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (auto* self = reinterpret_cast<SelfDrawn*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
    return HandleGuarded(self->App(), [&] { return self->HandleMessage(msg, wparam, lparam); });
  }
  // Created, not yet subclassed, or its object gone: the class's own procedure.
  const auto base = reinterpret_cast<WNDPROC>(::GetClassLongPtrW(hwnd, GCLP_WNDPROC));
  return ::CallWindowProcW(base, hwnd, msg, wparam, lparam);
}

KeptDc& SelfDrawn::PaintDcOf(const SelfDrawn& control) {
  if (!control.App()) throw base::Error("a control must belong to an application", 0);
  return control.App()->PaintDc();
}

LRESULT SelfDrawn::CallBase(UINT msg, WPARAM wparam, LPARAM lparam) {
  return ::CallWindowProcW(base_, Handle(), msg, wparam, lparam);
}

Color SelfDrawn::Background() const noexcept {
  return Parent() ? Parent()->BackgroundColor() : Color::BtnFace;
}

LRESULT SelfDrawn::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = Handle();
  // Not the system class's paint, whose owner-draw path asks the parent to draw.
  if (HandlePaintMessage(hwnd, msg, wparam, paintDc_,
                         [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // Paint covers every pixel
    case WM_ENABLE: {
      // The system class would draw the new state through its parent: drawn here instead.
      const LRESULT result = CallBase(msg, wparam, lparam);
      ::InvalidateRect(hwnd, nullptr, FALSE);
      return result;
    }
    default:
      return CallBase(msg, wparam, lparam);
  }
}

}  // namespace ui
