#include "ui/form.h"

#include <commctrl.h>

#include <functional>

#include "ui/application.h"
#include "ui/button.h"
#include "ui/dpi.h"

namespace ui {
namespace {

detail::ControlSpec AsControl(const detail::FormSpec& desc) {
  detail::ControlSpec c;
  c.name = L"";
  c.caption = desc.caption;
  c.width = desc.clientWidth;
  c.height = desc.clientHeight;
  c.color = desc.color;
  c.bevel = Bevel::None;
  c.visible = false;  // shown by Run or ShowModal
  return c;
}

Button* FindCancelButton(const Container& container) {
  for (Control* c : container.Controls()) {
    if (auto* b = dynamic_cast<Button*>(c); b && b->Cancel()) return b;
    if (auto* inner = dynamic_cast<Container*>(c)) {
      if (Button* b = FindCancelButton(*inner)) return b;
    }
  }
  return nullptr;
}

struct DisableOthers {
  HWND keep;
  std::vector<HWND>* disabled;
};

BOOL CALLBACK DisableWindow(HWND hwnd, LPARAM param) {
  auto* data = reinterpret_cast<DisableOthers*>(param);
  if (hwnd != data->keep && ::IsWindowVisible(hwnd) && ::IsWindowEnabled(hwnd)) {
    ::EnableWindow(hwnd, FALSE);
    data->disabled->push_back(hwnd);
  }
  return TRUE;
}

}  // namespace

Form::Form(Component* owner, detail::FormSpec desc,
           const std::vector<detail::ControlSpec>& controls)
    : Container(owner, nullptr, AsControl(desc)), spec_(std::move(desc)) {
  OnClose = std::move(spec_.onClose);
  spec_.onClose = nullptr;
  SetOwnFont(&spec_.font);
  App().Initialize();
  Build(*this, controls);

  // The window is made at its final size for the DPI it is most likely to get; if it lands on a
  // monitor of another DPI it is resized before anyone sees it.
  const UINT guess = SystemDpi();
  ApplyDpi(guess);
  const RECT wr = WindowRect(guess);
  HWND ownerWindow = nullptr;
  if (auto* ownerForm = dynamic_cast<Form*>(owner)) ownerWindow = ownerForm->Handle();
  HWND hwnd = CreateContainerWindow(ExStyle(), Style(), ownerWindow, wr, spec_.caption);
  const UINT dpi = WindowDpi(hwnd);
  if (dpi != guess) {
    ApplyDpi(dpi);
    const RECT r = WindowRect(dpi);
    ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FitClient(dpi);
  tooltip_ = Check(
      ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                        WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT, CW_USEDEFAULT,
                        CW_USEDEFAULT, CW_USEDEFAULT, hwnd, nullptr, App().Instance(), nullptr),
      "CreateWindowExW(tooltips)");
  SetIcons();
  Realized();
}

Form::~Form() {
  App().Forget(*this);
  // Destroyed here so that the form's own handlers see it go.
  if (HWND hwnd = Handle()) ::DestroyWindow(hwnd);
}

DWORD Form::Style() const noexcept {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (spec_.borderStyle == BorderStyle::ToolWindow) return style | WS_SYSMENU;
  if (spec_.borderIcons & biSystemMenu) style |= WS_SYSMENU;
  if (spec_.borderIcons & biMinimize) style |= WS_MINIMIZEBOX;
  return style;
}

DWORD Form::ExStyle() const noexcept {
  DWORD ex = WS_EX_CONTROLPARENT;
  if (spec_.borderStyle == BorderStyle::ToolWindow) ex |= WS_EX_TOOLWINDOW;
  return ex;
}

SIZE Form::DesignedClientSize() const noexcept {
  return SIZE{spec_.clientWidth, spec_.clientHeight};
}

HWND Form::CreateHandle(HWND, const RECT&) {
  // A form's window is made by its constructor, never by a parent.
  throw Error("a form cannot be made a child window", 0);
}

RECT Form::WindowRect(UINT dpi) const {
  RECT r{0, 0, Scale(spec_.clientWidth, dpi), Scale(spec_.clientHeight, dpi)};
  AdjustWindowRectForDpi(r, Style(), ExStyle(), dpi);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  POINT at{spec_.left, spec_.top};
  if (spec_.position != Position::Designed) {
    RECT around{};
    const Form* main = App().MainForm();
    const auto* ownerForm = dynamic_cast<const Form*>(Owner());
    if (main && main != this && main->Handle()) {
      ::GetWindowRect(main->Handle(), &around);
    } else if (ownerForm && ownerForm->Handle()) {
      ::GetWindowRect(ownerForm->Handle(), &around);
    } else {
      ::SystemParametersInfoW(SPI_GETWORKAREA, 0, &around, 0);
    }
    at.x = around.left + (around.right - around.left - w) / 2;
    at.y = around.top + (around.bottom - around.top - h) / 2;
  }
  return RECT{at.x, at.y, at.x + w, at.y + h};
}

void Form::FitClient(UINT dpi) {
  HWND hwnd = Handle();
  RECT client, window;
  ::GetClientRect(hwnd, &client);
  ::GetWindowRect(hwnd, &window);
  const int dx = Scale(spec_.clientWidth, dpi) - client.right;
  const int dy = Scale(spec_.clientHeight, dpi) - client.bottom;
  if (dx == 0 && dy == 0) return;
  ::SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + dx,
                 window.bottom - window.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetIcons() {
  if (spec_.borderStyle == BorderStyle::ToolWindow) return;
  HINSTANCE instance = App().Instance();
  if (!::FindResourceW(instance, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */)) return;
  const UINT dpi = Dpi();
  auto load = [&](int cx, int cy) {
    return UniqueIcon(
        static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, cx, cy, 0)));
  };
  if (UniqueIcon big =
          load(SystemMetricForDpi(SM_CXICON, dpi), SystemMetricForDpi(SM_CYICON, dpi))) {
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    bigIcon_ = std::move(big);  // the one it replaces is destroyed only now, unused
  }
  if (UniqueIcon small =
          load(SystemMetricForDpi(SM_CXSMICON, dpi), SystemMetricForDpi(SM_CYSMICON, dpi))) {
    ::SendMessageW(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small.get()));
    smallIcon_ = std::move(small);
  }
}

void Form::VisibleChanged() {
  HWND hwnd = Handle();
  if (!hwnd) return;
  if (!Visible()) {
    ::ShowWindow(hwnd, SW_HIDE);
    return;
  }
  const bool first = !placed_;
  if (first) {
    placed_ = true;
    // Centred placement is worked out now, against where the main form is at this moment.
    if (spec_.position != Position::Designed) {
      const RECT r = WindowRect(Dpi());
      ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      FitClient(Dpi());
    }
  }
  ::ShowWindow(hwnd, SW_SHOW);
  ::SetForegroundWindow(hwnd);
  if (first) FocusFirst();
}

void Form::FocusFirst() {
  HWND hwnd = Handle();
  if (HWND first = ::GetNextDlgTabItem(hwnd, nullptr, FALSE); first && ::IsChild(hwnd, first)) {
    ::SetFocus(first);
  }
}

Button* Form::CancelButton() const noexcept {
  return FindCancelButton(*this);
}

void Form::Close() {
  if (!Handle()) return;
  if (modal_) {
    modalResult_ = mrCancel;  // ShowModal's loop runs OnClose
    return;
  }
  CloseAction action = CloseAction::caHide;
  if (OnClose) OnClose(*this, action);
  Carry(action);
}

void Form::Carry(CloseAction action) {
  HWND hwnd = Handle();
  if (!hwnd) return;
  switch (action) {
    case CloseAction::caNone:
      return;
    case CloseAction::caHide:
      if (App().MainForm() == this) {
        ::DestroyWindow(hwnd);  // hiding the main form ends the application
      } else {
        Hide();
      }
      return;
    case CloseAction::caFree:
      ::DestroyWindow(hwnd);
      App().Release(*this);
      return;
  }
}

int Form::ShowModal() {
  HWND hwnd = Handle();
  if (!hwnd || modal_ || Visible()) throw Error("ShowModal: the form is already shown", 0);
  std::vector<HWND> disabled;
  DisableOthers data{hwnd, &disabled};
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisableWindow, reinterpret_cast<LPARAM>(&data));
  modal_ = true;
  modalResult_ = mrNone;
  CloseAction action = CloseAction::caHide;
  try {
    Show();
    for (;;) {
      if (!App().HandleMessage(true)) {
        // The application is ending: leave the quit request for the outer loop.
        ::PostQuitMessage(0);
        modalResult_ = mrCancel;
        break;
      }
      if (!Handle()) break;
      if (modalResult_ != mrNone) {
        action = CloseAction::caHide;
        if (OnClose) OnClose(*this, action);
        if (action != CloseAction::caNone) break;
        modalResult_ = mrNone;
      }
    }
  } catch (...) {
    for (HWND w : disabled) ::EnableWindow(w, TRUE);
    modal_ = false;
    throw;
  }
  // Enable the others before hiding, so that the activation goes back to the owner.
  for (HWND w : disabled) {
    if (::IsWindow(w)) ::EnableWindow(w, TRUE);
  }
  modal_ = false;
  if (Handle()) {
    if (action == CloseAction::caFree) {
      Carry(action);
    } else {
      Hide();
    }
  }
  return modalResult_;
}

bool Form::PreTranslateMessage(MSG& msg) {
  HWND hwnd = Handle();
  if (!hwnd) return false;
  if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && msg.wParam == VK_ESCAPE) {
    if (Button* cancel = CancelButton(); cancel && cancel->Showing() && cancel->Enabled()) {
      cancel->Click();
      return true;
    }
  }
  return ::IsDialogMessageW(hwnd, &msg) != FALSE;
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = Handle();
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      App().FormDestroyed(*this);
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) {
        HWND focus = ::GetFocus();
        lastFocus_ = focus && ::IsChild(hwnd, focus) ? focus : nullptr;
      } else if (lastFocus_ && ::IsWindow(lastFocus_) && ::IsChild(hwnd, lastFocus_) &&
                 ::IsWindowEnabled(lastFocus_) && ::IsWindowVisible(lastFocus_)) {
        ::SetFocus(lastFocus_);
        return 0;
      }
      break;
    case WM_COMMAND:
      // IDOK/IDCANCEL from the dialog manager (Enter, Esc without a button to press): nothing.
      if (lparam == 0) return 0;
      break;
    case WM_DPICHANGED: {
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      ApplyDpi(HIWORD(wparam));
      ::SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      FitClient(HIWORD(wparam));
      SetDpi(HIWORD(wparam));
      SetIcons();
      return 0;
    }
    case WM_GETDPISCALEDSIZE: {
      // Keep the client area exactly at its designed size for the new DPI.
      const UINT dpi = static_cast<UINT>(wparam);
      RECT r{0, 0, Scale(spec_.clientWidth, dpi), Scale(spec_.clientHeight, dpi)};
      AdjustWindowRectForDpi(r, Style(), ExStyle(), dpi);
      auto* size = reinterpret_cast<SIZE*>(lparam);
      size->cx = r.right - r.left;
      size->cy = r.bottom - r.top;
      return TRUE;
    }
    default:
      break;
  }
  return Container::HandleMessage(msg, wparam, lparam);
}

}  // namespace ui
