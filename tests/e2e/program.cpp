#include "program.h"

#include <cstdio>
#include <cwchar>
#include <string_view>
#include <vector>

#include "window_query.h"

namespace e2e {
namespace {

constexpr DWORD kStartTimeoutMs = 15000;  // Wine's first start in a fresh server is slow

// What the process shows instead, for a start that did not end with the window asked for.
std::string Describe(HANDLE process, DWORD pid) {
  if (::WaitForSingleObject(process, 0) == WAIT_OBJECT_0) {
    DWORD code = 0;
    ::GetExitCodeProcess(process, &code);
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%lX", static_cast<unsigned long>(code));
    return "; the program has ended, exit code " + std::string(hex);
  }
  std::string windows;
  for (HWND hwnd : AllTopLevelWindows(pid)) {
    windows += std::string(windows.empty() ? "" : ", ") + "\"" + Narrow(TextOf(hwnd)) + "\" (" +
               Narrow(ClassOf(hwnd)) + (::IsWindowVisible(hwnd) ? ", visible)" : ", hidden)");
  }
  return "; its top-level windows: " + (windows.empty() ? std::string("none") : windows);
}

// This process's environment block with `added` ("NAME=value") in place of its own variables of
// those names.
std::vector<wchar_t> EnvironmentWith(const std::vector<std::wstring>& added) {
  const auto name_of = [](std::wstring_view variable) {
    // A name may start with '=' (the system's per-drive current directories).
    return variable.substr(0, variable.find(L'=', 1));
  };
  std::vector<wchar_t> block;
  const auto append = [&block](std::wstring_view variable) {
    block.insert(block.end(), variable.begin(), variable.end());
    block.push_back(L'\0');
  };
  for (const std::wstring& variable : added) append(variable);
  if (wchar_t* own = ::GetEnvironmentStringsW()) {
    for (const wchar_t* p = own; *p; p += std::wcslen(p) + 1) {
      const std::wstring_view variable(p);
      bool replaced = false;
      for (const std::wstring& a : added) {
        const std::wstring_view x = name_of(variable), y = name_of(a);
        replaced =
            replaced || (x.size() == y.size() &&
                         ::CompareStringOrdinal(x.data(), static_cast<int>(x.size()), y.data(),
                                                static_cast<int>(y.size()), TRUE) == CSTR_EQUAL);
      }
      if (!replaced) append(variable);
    }
    ::FreeEnvironmentStringsW(own);
  }
  block.push_back(L'\0');
  return block;
}

}  // namespace

Program::Program(const std::wstring& path) : Program(L"\"" + path + L"\"", true) {}

Program::Program(std::wstring command, bool shown, const std::vector<std::wstring>& environment) {
  // Wine's desktop window comes from a process of its own, started by the first program of a
  // session that needs it; that program waits for the desktop to idle, and Wine counts the wait as
  // the program's own idle, before its window exists. The desktop is made here instead.
  ::GetDesktopWindow();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  std::vector<wchar_t> block;
  if (!environment.empty()) block = EnvironmentWith(environment);
  // Wine now and then refuses a start that follows the end of another process closely, with
  // ERROR_INTERNAL_ERROR; the program has not run then, so a second try is a fair one.
  DWORD failure = ERROR_INTERNAL_ERROR;
  for (int attempt = 0; attempt < 3 && failure == ERROR_INTERNAL_ERROR; ++attempt) {
    if (attempt > 0) ::Sleep(200);
    failure = ::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE,
                               CREATE_UNICODE_ENVIRONMENT, block.empty() ? nullptr : block.data(),
                               nullptr, &startup, &info)
                  ? ERROR_SUCCESS
                  : ::GetLastError();
  }
  if (failure != ERROR_SUCCESS) {
    error_ = "CreateProcess failed with error " + std::to_string(failure);
    return;
  }
  process_.reset(info.hProcess);
  thread_.reset(info.hThread);
  pid_ = info.dwProcessId;

  // The program idles once its message loop waits for input; its main window is up by then. Wine
  // answers the same when the process has ended meanwhile: the window check below tells.
  const DWORD idle = ::WaitForInputIdle(process_.get(), kStartTimeoutMs);
  if (idle != 0) {
    error_ = idle == WAIT_TIMEOUT ? "the program did not become idle in time"
                                  : "the program ended or failed while starting";
    return;
  }
  const std::vector<HWND> windows = TopLevelWindows(pid_, L"Tizmo Vorneo", shown);
  if (windows.size() != 1) {
    error_ = std::string("expected one ") + (shown ? "visible " : "") +
             "top-level window \"Tizmo Vorneo\", found " + std::to_string(windows.size()) +
             Describe(process_.get(), pid_);
    return;
  }
  if (!shown && ::IsWindowVisible(windows.front())) {
    error_ = "the main window is shown";
    return;
  }
  main_ = windows.front();
}

Program::~Program() {
  if (process_ && ::WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    ::TerminateProcess(process_.get(), 1);
    ::WaitForSingleObject(process_.get(), 5000);
  }
}

std::optional<DWORD> Program::WaitForExit(std::chrono::milliseconds timeout) const {
  if (!process_) return std::nullopt;
  if (::WaitForSingleObject(process_.get(), static_cast<DWORD>(timeout.count())) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  if (!::GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
  return code;
}

}  // namespace e2e
