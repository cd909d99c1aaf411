/*
 * Both constructors store the handler and then create the window, passing `this` as the creation
 * parameter. WindowProc moves that pointer into the window's user data and from then on offers
 * messages to the handler, with DefWindowProcW as the fallback. WM_NCDESTROY clears the pointer
 * and hwnd_ together, so the window and its object can go in either order.
 */
#include "ui/message_window.h"

#include <utility>

#include "ui/error.h"

namespace ui {

MessageWindow::MessageWindow(AppContext& app, const wchar_t* name, Handler handler,
                             const wchar_t* className)
    : app_(app), handler_(std::move(handler)) {
  // The handler must be in place already: CreateWindowExW sends messages to it before returning.
  Create(HWND_MESSAGE, 0, name, className);
}

MessageWindow::MessageWindow(AppContext& app, HWND owner, const wchar_t* name, Handler handler)
    : app_(app), handler_(std::move(handler)) {
  Create(owner, WS_POPUP, name, kMessageWindowClass);
}

MessageWindow::~MessageWindow() {
  // The handler belongs to an owner that is going: the window's last messages are not its.
  handler_ = nullptr;
  if (hwnd_) ::DestroyWindow(hwnd_);
}

void MessageWindow::Create(HWND parent, DWORD style, const wchar_t* name,
                           const wchar_t* className) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // The first window of a class name registers it; later ones find it here.
  if (!::GetClassInfoExW(instance, className, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &MessageWindow::WindowProc;
    wc.hInstance = instance;
    wc.lpszClassName = className;
    base::Check(::RegisterClassExW(&wc), "RegisterClassExW");
  }
  // A tool window never shows on the taskbar or in Alt+Tab, should anything ever show it.
  const DWORD exStyle = parent == HWND_MESSAGE ? 0 : WS_EX_TOOLWINDOW;
  base::Check(::CreateWindowExW(exStyle, className, name, style, 0, 0, 0, 0, parent, nullptr,
                                instance, this),
              "CreateWindowExW");
}

LRESULT CALLBACK MessageWindow::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  MessageWindow* self = nullptr;
  if (msg == WM_NCCREATE) {
    self = static_cast<MessageWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    // Set here, not from CreateWindowExW's result, so that Handle() works while the handler runs
    // during creation.
    self->hwnd_ = hwnd;
  } else {
    self = reinterpret_cast<MessageWindow*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  // A top-level window gets WM_GETMINMAXINFO before WM_NCCREATE, when no pointer is stored yet.
  if (!self) return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    self->hwnd_ = nullptr;
    return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  }
  return HandleGuarded(&self->app_, [&]() -> LRESULT {
    if (self->handler_) {
      if (const std::optional<LRESULT> handled = self->handler_(msg, wparam, lparam)) {
        return *handled;
      }
    }
    return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  });
}

}  // namespace ui
