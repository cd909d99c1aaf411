#include "program.h"

#include <vector>

#include "window_query.h"

namespace e2e {
namespace {

constexpr DWORD kStartTimeoutMs = 15000;  // Wine's first start in a fresh server is slow

}  // namespace

Program::Program(const std::wstring& path) {
  std::wstring command = L"\"" + path + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION info{};
  if (!::CreateProcessW(path.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    error_ = "CreateProcess failed with error " + std::to_string(::GetLastError());
    return;
  }
  process_.reset(info.hProcess);
  thread_.reset(info.hThread);
  pid_ = info.dwProcessId;

  // The program idles once its message loop waits for input; its main window is up by then.
  const DWORD idle = ::WaitForInputIdle(process_.get(), kStartTimeoutMs);
  if (idle != 0) {
    error_ = idle == WAIT_TIMEOUT ? "the program did not become idle in time"
                                  : "the program ended or failed while starting";
    return;
  }
  const std::vector<HWND> windows = TopLevelWindows(pid_, L"Tizmo Vorneo");
  if (windows.size() != 1) {
    error_ = "expected one visible top-level window \"Tizmo Vorneo\", found " +
             std::to_string(windows.size());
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
