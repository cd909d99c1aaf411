// The application object, at the top of the layer: initialises it, creates the main form, runs the
// message loop until the main form is gone, and shows exceptions. The program's entry makes one and
// keeps it for as long as the program runs; everything the forms share belongs to it, and the forms
// it owns, and their controls, reach it through their owners (Component::App()).
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>

#include "ui/app_context.h"
#include "ui/back_buffer.h"
#include "ui/component.h"
#include "ui/form.h"
#include "ui/graphics.h"
#include "ui/picture.h"

namespace ui {

class Application : public Component, public AppContext {
 public:
  Application();
  // The forms it owns, and those closed but not yet freed, go first, while they can still tell it
  // so.
  ~Application() override;

  // The common controls (buttons in the system's style, date-time pickers) and the DPI awareness
  // (the manifest declares it; the call is a fallback that may fail). No COM: nothing in the
  // program needs it. Call it before the first form is created.
  void Initialize();

  // The taskbar button belongs to the main form (WS_EX_APPWINDOW on it).
  void SetMainFormOnTaskBar(bool value) noexcept { mainFormOnTaskBar_ = value; }

  // Whether Run shows the main form (true unless set); a program that starts out of sight shows
  // it later itself.
  void SetShowMainForm(bool value) noexcept { showMainForm_ = value; }

  // Used as the caption of exception boxes.
  void SetTitle(std::wstring title) { title_ = std::move(title); }

  // Creates a T owned by the application (T's constructor takes `Component* AOwner`) and stores it
  // in `reference`. The first form created becomes the main form: Run shows it, and when it closes
  // the application ends.
  template <class T, class... Args>
  void CreateForm(T*& reference, Args&&... args) {
    T& form = Adopt(std::make_unique<T>(this, std::forward<Args>(args)...));
    reference = &form;
    if (!mainForm_) mainForm_ = &form;
  }

  // Makes `form`, made elsewhere and outliving the message loop, the main form, in place of the
  // first one created: Run shows it, and when it closes the application ends.
  void SetMainForm(Form& form) noexcept { mainForm_ = &form; }

  // Shows the main form and runs the message loop until the main form is gone.
  void Run();

  // The standard exception display: a message box with the application's title and the error
  // icon. `e` nullptr (an exception of an unknown kind) shows an empty message. Exceptions that
  // escape event handlers come here.
  void ShowException(const std::exception* e) override;

  Form* MainForm() const noexcept override { return mainForm_; }
  void FormGone(const Form& form) noexcept override;
  LoopState& Loop() noexcept override { return loop_; }
  KeptDc& PaintDc() noexcept override { return paintDc_; }
  FontCache& Fonts() noexcept override { return fonts_; }
  PictureCache& Pictures() noexcept override { return pictures_; }

 private:
  bool initialized_ = false;
  bool mainFormOnTaskBar_ = false;
  bool showMainForm_ = true;
  std::wstring title_;
  Form* mainForm_ = nullptr;
  LoopState loop_;
  KeptDc paintDc_;
  FontCache fonts_;
  PictureCache pictures_;
};

}  // namespace ui
