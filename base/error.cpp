/*
 * Builds the text of failed system calls and converts between UTF-8 and UTF-16.
 */
#include "base/error.h"

namespace base {

Error::Error(const std::string& what, unsigned long code)
    : std::runtime_error(code ? what + " (error " + std::to_string(code) + ")" : what),
      code_(code) {}

void ThrowLastError(const char* what) {
  throw Error(std::string(what) + " failed", ::GetLastError());
}

std::wstring Widen(const char* utf8) {
  if (!utf8 || !*utf8) return {};
  int n = ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, nullptr, 0);
  // The count includes the terminating null, so 1 means no text and 0 a failed conversion; for
  // "abc" n is 4 and three characters are kept.
  if (n <= 1) return {};
  std::wstring out(static_cast<size_t>(n), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8, -1, out.data(), n);
  out.resize(static_cast<size_t>(n - 1));
  return out;
}

std::string Narrow(std::wstring_view text) {
  std::string out;
  for (wchar_t c : text) out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
  return out;
}

}  // namespace base
