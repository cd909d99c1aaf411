// The application as the layer below it sees it: what every window of one application reaches
// through its owners. The application (application.h) is its one implementation and owner; a
// component finds it with Component::App().
#pragma once

#include <exception>

namespace ui {

class AppContext {
 public:
  // Shows an exception that escaped an event handler (`e` nullptr: one of an unknown kind).
  virtual void ShowException(const std::exception* e) = 0;

 protected:
  ~AppContext() = default;
};

}  // namespace ui
