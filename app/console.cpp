#include "app/console.h"

#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "base/handle.h"

namespace tizmo {
namespace {

bool Given(HANDLE h) {
  return h && h != INVALID_HANDLE_VALUE;
}

// A write that fails (a pipe whose reader went, a full disk) ends the writing: the exit code still
// says what the text would have.
void WriteUtf8(HANDLE out, std::wstring_view text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  if (size <= 0) return;
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  for (std::string_view rest = bytes; !rest.empty();) {
    DWORD written = 0;
    if (!::WriteFile(out, rest.data(), static_cast<DWORD>(rest.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    rest.remove_prefix(written);
  }
}

void WriteToConsole(HANDLE console, std::wstring_view text) {
  while (!text.empty()) {
    DWORD written = 0;
    if (!::WriteConsoleW(console, text.data(), static_cast<DWORD>(text.size()), &written,
                         nullptr) ||
        written == 0) {
      return;
    }
    text.remove_prefix(std::min<std::size_t>(written, text.size()));
  }
}

}  // namespace

void WriteToStarter(std::wstring_view text) {
  HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  const DWORD type = Given(out) ? ::GetFileType(out) : FILE_TYPE_UNKNOWN;
  if (type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE) {
    WriteUtf8(out, text);
    return;
  }
  // A console handle is of use only once attached to that console, and attaching may give this
  // process new standard handles: look again after it.
  const bool attached = ::AttachConsole(ATTACH_PARENT_PROCESS) != FALSE;
  out = ::GetStdHandle(STD_OUTPUT_HANDLE);
  DWORD mode = 0;
  if (Given(out) && ::GetConsoleMode(out, &mode)) {
    WriteToConsole(out, text);
  } else if (Given(out) && ::GetFileType(out) == FILE_TYPE_CHAR) {
    WriteUtf8(out, text);  // a device the starter chose, such as NUL
  } else if (attached) {
    // Attached with no standard output given: the console's own screen.
    const base::UniqueFile screen(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                OPEN_EXISTING, 0, nullptr));
    if (screen) WriteToConsole(screen.get(), text);
  }
  if (attached) ::FreeConsole();
}

}  // namespace tizmo
