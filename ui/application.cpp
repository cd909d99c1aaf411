#include "ui/application.h"

#include <commctrl.h>
#include <objbase.h>

#include "ui/dpi.h"
#include "ui/error.h"
#include "ui/form.h"
#include "ui/message_box.h"

namespace ui {

Application& App() {
  static Application app;
  return app;
}

Application::Application() : instance_(::GetModuleHandleW(nullptr)) {}

Application::~Application() {
  // Forms go first, while COM and the layer's caches are still there.
  released_.clear();
  if (comInitialized_) ::CoUninitialize();
}

void Application::Initialize() {
  if (initialized_) return;
  // The manifest declares per-monitor v2 awareness; where the loader did not apply it, ask.
  RequestPerMonitorAwareness();
  const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  if (hr != RPC_E_CHANGED_MODE) {
    CheckHr(hr, "CoInitializeEx");
    comInitialized_ = true;
  }
  INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES | ICC_DATE_CLASSES | ICC_BAR_CLASSES};
  Check(::InitCommonControlsEx(&icc), "InitCommonControlsEx");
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
    main->Show();
  }
  while (!terminated_ && HandleMessage(true)) {
  }
  FreeReleased();
}

bool Application::HandleMessage(bool wait) {
  MSG msg;
  if (wait) {
    const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
    if (got == -1) ThrowLastError("GetMessageW");
    if (!got) {
      terminated_ = true;
      return false;
    }
  } else {
    if (!::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) return false;
    if (msg.message == WM_QUIT) {
      terminated_ = true;
      return false;
    }
  }
  try {
    Form* form = Form::FromWindow(msg.hwnd);
    if (!form || !form->PreTranslateMessage(msg)) {
      ::TranslateMessage(&msg);
      ::DispatchMessageW(&msg);
    }
  } catch (...) {
    HandleException();
  }
  FreeReleased();
  return true;
}

void Application::ProcessMessages() {
  while (HandleMessage(false)) {
  }
}

void Application::ShowException(const std::exception* e) {
  const std::wstring text = e ? Widen(e->what()) : std::wstring();
  HWND owner = mainForm_ && mainForm_->Visible() ? mainForm_->Handle() : nullptr;
  ShowMessageBox(owner, text, title_, MB_OK | MB_ICONERROR);
}

void Application::HandleException() {
  try {
    throw;
  } catch (const std::exception& e) {
    ShowException(&e);
  } catch (...) {
    ShowException(nullptr);
  }
}

void Application::Release(Form& form) {
  if (std::unique_ptr<Component> owned = Disown(form)) released_.push_back(std::move(owned));
}

void Application::FormDestroyed(Form& form) {
  if (&form == mainForm_) {
    terminated_ = true;
    ::PostQuitMessage(0);
  }
}

void Application::Forget(const Form& form) noexcept {
  if (&form == mainForm_) mainForm_ = nullptr;
}

void Application::FreeReleased() {
  // Moved out first: freeing a form can release others.
  while (!released_.empty()) {
    std::vector<std::unique_ptr<Component>> batch = std::move(released_);
    released_.clear();
  }
}

}  // namespace ui
