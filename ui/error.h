// The layer's one error policy: a failed Create*/Register*/Post*/COM call throws ui::Error; the
// application shows it (Application::ShowException) — at start-up, and for every event handler.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>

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

// Throws ui::Error when `hr` is a failure.
void CheckHr(HRESULT hr, const char* what);

// UTF-8 (exception texts) to UTF-16 (what windows show).
std::wstring Widen(const char* utf8);

}  // namespace ui
