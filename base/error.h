// The program's one error type for failed system calls, and the calls that throw it. Which layer
// throws it and which returns a status instead is written in base/README.md.
#pragma once

#include <windows.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace base {

class Error : public std::runtime_error {
 public:
  // `what` names the call that failed; `code` is its GetLastError(), status or HRESULT.
  Error(const std::string& what, unsigned long code);
  unsigned long Code() const noexcept { return code_; }

 private:
  unsigned long code_;
};

// Throws base::Error with GetLastError().
[[noreturn]] void ThrowLastError(const char* what);

// Returns `value`, or throws base::Error with GetLastError() when it is null/zero/false.
template <class T>
T Check(T value, const char* what) {
  if (!value) ThrowLastError(what);
  return value;
}

// UTF-8 (exception texts) to UTF-16 (what windows show).
std::wstring Widen(const char* utf8);
// A name for an exception text: ASCII kept, anything else as '?'.
std::string Narrow(std::wstring_view text);

}  // namespace base
