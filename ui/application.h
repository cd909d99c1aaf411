// The application object: initialises the layer, creates the main form, runs the message loop,
// frees forms released by caFree, and shows exceptions.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "ui/component.h"

namespace ui {

class Form;

class Application : public Component {
 public:
  Application();
  ~Application() override;

  // COM (for WIC), the common controls (buttons in the system's style, date-time pickers), and
  // the DPI awareness (the manifest declares it; the call is a fallback that may fail).
  // Forms call it too, so calling it first is customary rather than required.
  void Initialize();

  // The taskbar button belongs to the main form (WS_EX_APPWINDOW on it).
  void SetMainFormOnTaskBar(bool value) noexcept { mainFormOnTaskBar_ = value; }
  bool MainFormOnTaskBar() const noexcept { return mainFormOnTaskBar_; }

  // Used as the caption of exception boxes.
  void SetTitle(std::wstring title) { title_ = std::move(title); }
  const std::wstring& Title() const noexcept { return title_; }

  // Creates a T owned by the application (T's constructor takes `Component* AOwner`) and stores it
  // in `reference`. The first form created becomes the main form: Run shows it, and when it closes
  // the application ends.
  template <class T>
  void CreateForm(T*& reference) {
    T& form = Adopt(std::make_unique<T>(this));
    reference = &form;
    if (!mainForm_) mainForm_ = &form;
  }

  Form* MainForm() const noexcept { return mainForm_; }

  // Shows the main form and runs the message loop until the application ends.
  void Run();
  // Handles every message already queued, then returns.
  void ProcessMessages();
  // Handles one message; waits for it if `wait`. Returns false when there was none (or WM_QUIT).
  bool HandleMessage(bool wait);

  // The standard exception display: a message box with the application's title and the error
  // icon. `e` nullptr (an exception of an unknown kind) shows an empty message.
  void ShowException(const std::exception* e);
  // Inside a catch block: shows the exception being handled.
  void HandleException();

  // Called by a form closing with caFree: the window is gone; the object is freed once the
  // current message has been handled, if the application owns it.
  void Release(Form& form);
  // A form's window was destroyed; the main form's ends the application.
  void FormDestroyed(Form& form);
  // A form object is being freed.
  void Forget(const Form& form) noexcept;

  HINSTANCE Instance() const noexcept { return instance_; }

 private:
  void FreeReleased();

  HINSTANCE instance_;
  bool initialized_ = false;
  bool comInitialized_ = false;
  bool mainFormOnTaskBar_ = false;
  bool terminated_ = false;
  std::wstring title_;
  Form* mainForm_ = nullptr;
  std::vector<std::unique_ptr<Component>> released_;
};

// The program's one application object.
Application& App();

}  // namespace ui
