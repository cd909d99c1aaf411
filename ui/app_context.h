// The application as the layer below it sees it: what every window of one application reaches
// through its owners. The application (application.h) is its one implementation and owner; a
// component finds it with Component::App().
#pragma once

#include <exception>

namespace ui {

class Form;
struct LoopState;    // form.h
class KeptDc;        // back_buffer.h
class FontCache;     // graphics.h
class PictureCache;  // picture.h

class AppContext {
 public:
  // The program's main form, the first form the application created: closing it ends the message
  // loop, and MainFormCenter centres the other forms on it. nullptr before it is made and once it
  // is gone.
  virtual Form* MainForm() const noexcept = 0;
  // `form` is being destroyed: the application lets go of it.
  virtual void FormGone(const Form& form) noexcept = 0;
  // What its message loop and modal display share.
  virtual LoopState& Loop() noexcept = 0;
  // The memory DC that its windows' back buffers are drawn through.
  virtual KeptDc& PaintDc() noexcept = 0;
  // The fonts its windows use.
  virtual FontCache& Fonts() noexcept = 0;
  // The pictures they show.
  virtual PictureCache& Pictures() noexcept = 0;

  // Shows an exception that escaped an event handler (`e` nullptr: one of an unknown kind).
  virtual void ShowException(const std::exception* e) = 0;

 protected:
  ~AppContext() = default;
};

}  // namespace ui
