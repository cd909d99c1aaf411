// A console for the end-to-end tests to look into, as a user looks at cmd's window. Started with a
// console of its own (CREATE_NEW_CONSOLE), it runs a command line in that console, then writes the
// command's exit code and what the console's screen shows (UTF-8, a line each) to a file:
//   tizmo_console_probe.exe "RESULT_FILE" COMMAND_LINE
// Exit code 0 when the result was written, 1 when not (then the file says why, if it can).
#include <windows.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/handle.h"

namespace {

// How long the command may run: a few times what /estado takes on a busy machine.
constexpr DWORD kCommandLimitMs = 20000;

// The rest of `line` after its next argument, which is quoted ("...") or ends at a blank; the
// argument itself goes to `argument`.
std::wstring_view TakeArgument(std::wstring_view line, std::wstring& argument) {
  line.remove_prefix(std::min(line.size(), line.find_first_not_of(L" \t")));
  std::size_t end = 0;
  if (!line.empty() && line[0] == L'"') {
    end = std::min(line.size(), line.find(L'"', 1));
    argument = line.substr(1, end - 1);
    end = std::min(line.size(), end + 1);
  } else {
    end = std::min(line.size(), line.find_first_of(L" \t"));
    argument = line.substr(0, end);
  }
  line.remove_prefix(end);
  return line.substr(std::min(line.size(), line.find_first_not_of(L" \t")));
}

std::string Utf8(std::wstring_view text) {
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(n > 0 ? n : 0), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

// The screen's lines from the top to the cursor's, without their trailing blanks.
std::wstring Screen() {
  const tizmo_test::UniqueFile screen(::CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                                    FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                    OPEN_EXISTING, 0, nullptr));
  CONSOLE_SCREEN_BUFFER_INFO info{};
  if (!screen || !::GetConsoleScreenBufferInfo(screen.get(), &info)) return L"(no console)\n";
  std::wstring text;
  std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
  for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
    DWORD read = 0;
    ::ReadConsoleOutputCharacterW(screen.get(), row.data(), static_cast<DWORD>(row.size()),
                                  COORD{0, y}, &read);
    std::wstring_view line(row.data(), read);
    line = line.substr(0, line.find_last_not_of(L' ') + 1);
    text.append(line).push_back(L'\n');
  }
  return text;
}

}  // namespace

int wmain() {
  std::wstring result;
  std::wstring_view rest = TakeArgument(::GetCommandLineW(), result);  // this program's name
  rest = TakeArgument(rest, result);
  std::wstring command(rest);

  std::string report;
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // In this console, with no handles of this process: as cmd starts a program typed at it.
  if (::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &info)) {
    const tizmo_test::UniqueHandle process(info.hProcess);
    ::CloseHandle(info.hThread);
    DWORD code = 0;
    if (::WaitForSingleObject(process.get(), kCommandLimitMs) == WAIT_OBJECT_0 &&
        ::GetExitCodeProcess(process.get(), &code)) {
      report = std::to_string(code) + "\n" + Utf8(Screen());
    } else {
      ::TerminateProcess(process.get(), 99);
      report = "did not end\n";
    }
  } else {
    report = "could not start, error " + std::to_string(::GetLastError()) + "\n";
  }
  const tizmo_test::UniqueFile file(::CreateFileW(result.c_str(), GENERIC_WRITE, 0, nullptr,
                                                  CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  const bool ok = file &&
                  ::WriteFile(file.get(), report.data(), static_cast<DWORD>(report.size()),
                              &written, nullptr) &&
                  written == report.size();
  return ok && report[0] >= '0' && report[0] <= '9' ? 0 : 1;
}
