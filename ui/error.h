// The layer's one error policy: a failed Create*/Register*/COM call throws ui::Error, and an
// exception that escapes an event handler is reported here, where the application shows it.
#pragma once

#include <windows.h>

#include <exception>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {

class Error : public std::runtime_error {
 public:
  // `what` names the call that failed; `code` is its GetLastError() or HRESULT.
  Error(const std::string& what, unsigned long code);
  unsigned long Code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

// Throws ui::Error with GetLastError().
[[noreturn]] void ThrowLastError(const char* what);

// Returns `value`, or throws ui::Error with GetLastError() when it is null/zero/false.
template <class T>
T Check(T value, const char* what) {
  if (!value) ThrowLastError(what);
  return value;
}

// UTF-8 (exception texts) to UTF-16 (what windows show).
std::wstring Widen(const char* utf8);
// A name for an exception text: ASCII kept, anything else as '?'.
std::string Narrow(std::wstring_view text);

// Shows an exception that escaped an event handler (`e` nullptr: one of an unknown kind). The
// application installs its own; until then a plain error box shows the text.
using ExceptionReporter = std::function<void(const std::exception* e)>;
// Returns the reporter it replaces.
ExceptionReporter SetExceptionReporter(ExceptionReporter reporter);
// Inside a catch block: reports the exception being handled.
void ReportCurrentException();

// The barrier of every window procedure of the layer: an exception must not unwind through the
// system's frames, so it is reported here and the message counts as handled (0).
template <class Handler>
LRESULT HandleGuarded(Handler&& handler) noexcept {
  try {
    return handler();
  } catch (...) {
    ReportCurrentException();
    return 0;
  }
}

}  // namespace ui
