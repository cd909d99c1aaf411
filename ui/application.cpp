#include "ui/application.h"

#include <commctrl.h>

#include "base/error.h"
#include "ui/dpi.h"
#include "ui/message_box.h"

namespace ui {

Application::Application() {
  SetApp(this);
}

Application::~Application() {
  FreeOwned();
  loop_.released.clear();
}

void Application::Initialize() {
  if (initialized_) return;
  // The manifest declares per-monitor v2 awareness; where the loader did not apply it, ask.
  RequestPerMonitorAwareness();
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES |
                                           ICC_HOTKEY_CLASS | ICC_LISTVIEW_CLASSES};
  base::Check(::InitCommonControlsEx(&icc), "InitCommonControlsEx");
  initialized_ = true;
}

void Application::Run() {
  Initialize();
  if (Form* main = mainForm_; main && main->Handle()) {
    if (mainFormOnTaskBar_) {
      HWND hwnd = main->Handle();
      ::SetWindowLongPtrW(hwnd, GWL_EXSTYLE,
                          ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE) | WS_EX_APPWINDOW);
    }
    if (showMainForm_) main->Show();
  }
  // Until the main form's window is destroyed, or the form freed with it.
  while (mainForm_ && mainForm_->Handle() && PumpMessage(*this, true)) {
  }
}

void Application::FormGone(const Form& form) noexcept {
  if (mainForm_ == &form) mainForm_ = nullptr;
}

void Application::ShowException(const std::exception* e) {
  const std::wstring text = e ? base::Widen(e->what()) : std::wstring();
  Form* main = mainForm_;
  HWND owner = main && main->Visible() ? main->Handle() : nullptr;
  ShowMessageBox(owner, text, title_, MB_OK | MB_ICONERROR);
}

}  // namespace ui
