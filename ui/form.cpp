#include "ui/form.h"

#include <commctrl.h>

#include <vector>

#include "base/error.h"
#include "ui/app_context.h"
#include "ui/button.h"
#include "ui/dpi.h"
#include "ui/frame.h"

namespace ui {

namespace {

constexpr LPARAM kKeyWasDown = 1 << 30;  // WM_KEYDOWN: an auto-repeat of a key held down

// What the window base reads of a form: its client size, caption and colour; hidden until Run or
// ShowModal shows it.
struct AsContainer {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  const wchar_t* caption = L"";
  Color color = Color::BtnFace;
  bool visible = false;
};

AsContainer Read(const FormDesc& desc) {
  return {.width = desc.clientWidth,
          .height = desc.clientHeight,
          .caption = desc.caption,
          .color = desc.color};
}

// A check box (of the system's BUTTON class): its type is in the style, which for other classes
// means something else.
bool IsCheckBox(HWND hwnd) {
  wchar_t cls[16];
  if (!::GetClassNameW(hwnd, cls, static_cast<int>(std::size(cls))) ||
      ::CompareStringOrdinal(cls, -1, WC_BUTTONW, -1, TRUE) != CSTR_EQUAL) {
    return false;
  }
  switch (::GetWindowLongPtrW(hwnd, GWL_STYLE) & BS_TYPEMASK) {
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
      return true;
    default:
      return false;
  }
}

Button* FindButton(const Container& container, bool (Button::*is)() const noexcept) {
  for (Control* c : container.Controls()) {
    if (auto* b = dynamic_cast<Button*>(c); b && (b->*is)()) return b;
    if (auto* inner = dynamic_cast<Container*>(c)) {
      if (Button* b = FindButton(*inner, is)) return b;
    }
  }
  return nullptr;
}

}  // namespace

Form::Form(Component* owner, const FormDesc& desc)
    : Container(owner, nullptr, Read(desc)),
      OnClose(desc.onClose),
      OnHelp(desc.onHelp),
      desc_(desc) {
  if (!App()) throw base::Error("a form must belong to an application", 0);
  SetOwnFont(&desc_.font);

  // The window is made at its final size for the DPI it is most likely to get; if it lands on a
  // monitor of another DPI it is resized before anyone sees it.
  const UINT guess = SystemDpi();
  ApplyDpi(guess);
  const RECT wr = WindowRect(guess);
  HWND ownerWindow = nullptr;
  if (auto* ownerForm = dynamic_cast<Form*>(owner)) ownerWindow = ownerForm->Handle();
  HWND hwnd = CreateContainerWindow(ExStyle(), Style(), ownerWindow, wr, desc_.caption);
  const UINT dpi = WindowDpi(hwnd);
  if (dpi != guess) {
    ApplyDpi(dpi);
    const RECT r = WindowRect(dpi);
    ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
  FitClient(dpi);
  tooltip_ = base::Check(::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                           WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                           CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, hwnd,
                                           nullptr, ::GetModuleHandleW(nullptr), nullptr),
                         "CreateWindowExW(tooltips)");
  SetIcons();
  Realized();
}

Form::~Form() {
  App()->FormGone(*this);
  // Destroyed here so that the form's own handlers see it go.
  if (HWND hwnd = Handle()) ::DestroyWindow(hwnd);
}

bool Form::IsMain() const noexcept {
  return App()->MainForm() == this;
}

Form* Form::FromWindow(HWND hwnd) noexcept {
  return hwnd ? dynamic_cast<Form*>(Container::FromHandle(::GetAncestor(hwnd, GA_ROOT))) : nullptr;
}
DWORD Form::Style() const noexcept {
  DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_CLIPCHILDREN;
  if (desc_.borderStyle == BorderStyle::ToolWindow) return style | WS_SYSMENU;
  if (desc_.borderIcons & biSystemMenu) style |= WS_SYSMENU;
  if (desc_.borderIcons & biMinimize) style |= WS_MINIMIZEBOX;
  return style;
}

DWORD Form::ExStyle() const noexcept {
  DWORD ex = WS_EX_CONTROLPARENT;
  if (desc_.borderStyle == BorderStyle::ToolWindow) ex |= WS_EX_TOOLWINDOW;
  return ex;
}

SIZE Form::DesignedClientSize() const noexcept {
  return SIZE{desc_.clientWidth, desc_.clientHeight};
}

HWND Form::CreateHandle(HWND, const RECT&) {
  // A form's window is made by its constructor, never by a parent.
  throw base::Error("a form cannot be made a child window", 0);
}

RECT Form::WindowRect(UINT dpi) const {
  RECT r{0, 0, Scale(desc_.clientWidth, dpi), Scale(desc_.clientHeight, dpi)};
  AdjustWindowRectForDpi(r, Style(), ExStyle(), dpi);
  const int w = r.right - r.left;
  const int h = r.bottom - r.top;
  POINT at{desc_.left, desc_.top};
  if (desc_.position != Position::Designed) {
    RECT around{};
    const Form* main = App()->MainForm();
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
  const int dx = Scale(desc_.clientWidth, dpi) - client.right;
  const int dy = Scale(desc_.clientHeight, dpi) - client.bottom;
  if (dx == 0 && dy == 0) return;
  ::SetWindowPos(hwnd, nullptr, 0, 0, window.right - window.left + dx,
                 window.bottom - window.top + dy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Form::SetIcons() {
  if (desc_.borderStyle == BorderStyle::ToolWindow) return;
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  if (!::FindResourceW(instance, L"MAINICON", MAKEINTRESOURCEW(14) /* RT_GROUP_ICON */)) return;
  const UINT dpi = Dpi();
  auto load = [&](int cx, int cy) {
    return base::UniqueIcon(
        static_cast<HICON>(::LoadImageW(instance, L"MAINICON", IMAGE_ICON, cx, cy, 0)));
  };
  if (base::UniqueIcon big =
          load(SystemMetricForDpi(SM_CXICON, dpi), SystemMetricForDpi(SM_CYICON, dpi))) {
    ::SendMessageW(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big.get()));
    bigIcon_ = std::move(big);  // the one it replaces is destroyed only now, unused
  }
  if (base::UniqueIcon small =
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
    if (desc_.position != Position::Designed) {
      const RECT r = WindowRect(Dpi());
      ::SetWindowPos(hwnd, nullptr, r.left, r.top, r.right - r.left, r.bottom - r.top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
      FitClient(Dpi());
    }
  }
  if (!::IsWindowEnabled(hwnd)) {
    // Disabled under a modal display, it comes up behind the modal window, which stays in front:
    // activated, a disabled form would take the keys and become its own last active popup. Its
    // first control takes the focus once the form is activated.
    ::ShowWindow(hwnd, SW_SHOWNA);
    HWND modal = ::GetLastActivePopup(hwnd);
    if (modal != hwnd && ::IsWindowVisible(modal)) ::SetForegroundWindow(modal);
    if (first) lastFocus_ = ::GetNextDlgTabItem(hwnd, nullptr, FALSE);
    return;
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
  return FindButton(*this, &Button::Cancel);
}

Button* Form::DefaultButton() const noexcept {
  return FindButton(*this, &Button::Default);
}

bool Form::PreTranslateMessage(MSG& msg) {
  HWND hwnd = Handle();
  if (!hwnd) return false;
  // A form disabled under a modal display takes no keys, as the system gives a disabled window no
  // input: should its window be activated all the same, F1 would open a second help window and Esc
  // press a button of a window that the user cannot use.
  if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST && !::IsWindowEnabled(hwnd)) {
    return true;
  }
  if ((msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) && HandleKey(msg)) return true;
  // A key that reaches a window hidden meanwhile (the character of the Space that hid the panel)
  // is no dialog key; Wine's search for a mnemonic would go round for ever looking for it.
  if (!::IsWindowVisible(msg.hwnd)) return false;
  HWND scope = KeyboardScope();
  if (scope != hwnd && (msg.hwnd == scope || ::IsChild(scope, msg.hwnd))) {
    return ::IsDialogMessageW(scope, &msg) != FALSE;
  }
  return ::IsDialogMessageW(hwnd, &msg) != FALSE;
}

HWND Form::KeyboardScope() const noexcept {
  for (Control* c : Controls()) {
    auto* frame = dynamic_cast<Frame*>(c);
    if (frame && frame->Covers() && frame->Visible() && frame->Handle()) return frame->Handle();
  }
  return Handle();
}

bool Form::HandleKey(const MSG& msg) {
  switch (msg.wParam) {
    case VK_ESCAPE:
      // A covering frame hides the form's own controls and closes only through its own buttons:
      // Esc inside it presses nothing it covers, and does nothing else either.
      if (KeyboardScope() != Handle()) return true;
      if (Button* cancel = CancelButton(); cancel && cancel->Showing() && cancel->Enabled()) {
        cancel->Click();
        return true;
      }
      // A modal form without a cancel button is left with Esc, as a dialog is.
      if (modal_) {
        Close();
        return true;
      }
      return false;
    case VK_TAB: {
      // From a covering frame's own window (it took the focus from what it covers) Tab enters
      // its controls.
      HWND scope = KeyboardScope();
      if (msg.message != WM_KEYDOWN || scope == Handle() || ::GetFocus() != scope) return false;
      HWND first = ::GetNextDlgTabItem(scope, nullptr, ::GetKeyState(VK_SHIFT) < 0);
      if (first) ::SetFocus(first);
      return first != nullptr;
    }
    case VK_F1:
      if (!OnHelp) return false;
      OnHelp(*this);
      return true;
    case VK_RETURN: {
      // The dialog manager sends Enter on a button to the top window, not to the panel holding
      // the button: the button is pressed here instead.
      HWND focus = ::GetFocus();
      if (msg.message != WM_KEYDOWN || !focus || !::IsChild(Handle(), focus) ||
          !::IsWindowEnabled(focus)) {
        return false;
      }
      // A held key repeats its WM_KEYDOWN (bit 30: the key was already down). One press is one
      // action, as a held Space is for the button class.
      const bool firstPress = (msg.lParam & kKeyWasDown) == 0;
      // Any other control (a picker; a check box, which Space alone toggles, as in any dialog)
      // leaves Enter to the form's default button, if it has one.
      if (!(::SendMessageW(focus, WM_GETDLGCODE, 0, 0) & DLGC_BUTTON) || IsCheckBox(focus)) {
        Button* byDefault = DefaultButton();
        if (!byDefault || !byDefault->Showing() || !byDefault->Enabled()) return false;
        if (firstPress) byDefault->Click();
        return true;
      }
      if (firstPress) ::SendMessageW(focus, BM_CLICK, 0, 0);
      return true;
    }
    default:
      return false;
  }
}

LRESULT Form::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = Handle();
  switch (msg) {
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      if (IsMain()) ::PostQuitMessage(0);  // the application ends with its main form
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
      RECT r{0, 0, Scale(desc_.clientWidth, dpi), Scale(desc_.clientHeight, dpi)};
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
