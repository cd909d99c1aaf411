// The layer's one error policy: a failed Create*/Register*/COM call throws ui::Error, and an
// exception that escapes an event handler is reported here, and shown by the application.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace ui {

class AppContext;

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

// Inside a catch block: shows the exception being handled through `app`, or (no application) in a
// plain error box.
void ReportCurrentException(AppContext* app);

// The barrier of every window procedure of the layer: an exception must not unwind through the
// system's frames, so it is reported to the window's application and the message counts as
// handled (0).
template <class Handler>
LRESULT HandleGuarded(AppContext* app, Handler&& handler) noexcept {
  try {
    return handler();
  } catch (...) {
    ReportCurrentException(app);
    return 0;
  }
}

}  // namespace ui
