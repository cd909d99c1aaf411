/*
 * Runs a program as a child process, times its start-up, presses its buttons and closes it. The
 * constructor records the start time, handle and id; WaitUntilPainted works from these and picks
 * out the main window, which FindButton and Close then use, so it has to succeed before either is
 * called. System calls whose failure is checked throw with the system's error code, while a
 * program that outlasts Close is ended and reported as false.
 */
#include "child_process.h"

#include <stdexcept>
#include <vector>

#include "painted.h"

namespace bench {
namespace {

[[noreturn]] void Fail(const std::string& what) {
  const DWORD error = GetLastError();
  throw std::runtime_error(what + " (error " + std::to_string(error) + ")");
}

std::wstring FolderOf(const std::wstring& path) {
  const auto slash = path.find_last_of(L"\\/");
  return slash == std::wstring::npos ? std::wstring(L".") : path.substr(0, slash);
}

struct WindowSearch {
  DWORD pid;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectMainWindows(HWND hwnd, LPARAM param) {
  auto& search = *reinterpret_cast<WindowSearch*>(param);
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  // Wine gives every GUI thread a hidden top-level "IME" window: only visible, captioned windows
  // count as the main window.
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(hwnd, GWL_STYLE));
  // WS_CAPTION is two bits (WS_BORDER and WS_DLGFRAME), so both are compared: a window with a mere
  // border would pass a non-zero test.
  if (pid == search.pid && IsWindowVisible(hwnd) && (style & WS_CAPTION) == WS_CAPTION) {
    search.found.push_back(hwnd);
  }
  // Goes on after a match, so that WaitUntilPainted can see a second one and refuse it.
  return TRUE;
}

std::wstring TextOf(HWND hwnd) {
  wchar_t text[128] = {};
  GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
  return text;
}

}  // namespace

double NowMs() {
  // The frequency is fixed while the system runs, so it is asked for once; at 10,000,000 ticks a
  // second, 25,000 ticks make 2.5 ms.
  static const double ticksPerMs = [] {
    LARGE_INTEGER frequency;
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(frequency.QuadPart) / 1000.0;
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return static_cast<double>(now.QuadPart) / ticksPerMs;
}

ChildProcess::ChildProcess(const std::wstring& exePath) {
  // A string of its own, because CreateProcessW may write into the command line.
  std::wstring commandLine = L"\"" + exePath + L"\"";
  const std::wstring folder = FolderOf(exePath);
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  // Taken before the call, so that creating the process counts as start-up.
  startMs_ = NowMs();
  if (!CreateProcessW(exePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &info)) {
    Fail("CreateProcess");
  }
  process_.reset(info.hProcess);
  CloseHandle(info.hThread);
  pid_ = info.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (WaitForSingleObject(process_.get(), 0) == WAIT_TIMEOUT) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
  }
}

double ChildProcess::WaitUntilPainted(DWORD timeoutMs) {
  const DWORD idle = WaitForInputIdle(process_.get(), timeoutMs);
  // Read at once, so that the checks below add nothing to the figure.
  const double idleMs = NowMs();
  if (idle == WAIT_TIMEOUT) throw std::runtime_error("the program never went idle for input");
  if (idle != 0) Fail("WaitForInputIdle");
  if (WaitForSingleObject(process_.get(), 0) != WAIT_TIMEOUT) {
    throw std::runtime_error("the program ended during start-up");
  }

  WindowSearch search{pid_, {}};
  EnumWindows(CollectMainWindows, reinterpret_cast<LPARAM>(&search));
  if (search.found.size() != 1) {
    throw std::runtime_error("idle with " + std::to_string(search.found.size()) +
                             " visible captioned windows instead of one");
  }
  mainWindow_ = search.found.front();
  if (const char* unpainted = WhatStillNeedsPaint(mainWindow_)) {
    throw std::runtime_error(std::string("idle before ") + unpainted + " was painted");
  }
  return idleMs - startMs_;
}

HWND ChildProcess::FindButton(const wchar_t* caption) const {
  for (HWND child : Descendants(mainWindow_)) {
    wchar_t className[32] = {};
    GetClassNameW(child, className, static_cast<int>(std::size(className)));
    if (lstrcmpiW(className, L"Button") == 0 && TextOf(child) == caption) return child;
  }
  throw std::runtime_error("no button with the expected caption on the main window");
}

// Sent rather than posted: success means that the button has handled the click, within five
// seconds.
void ChildProcess::Click(HWND button) {
  DWORD_PTR result = 0;
  if (!SendMessageTimeoutW(button, BM_CLICK, 0, 0, SMTO_ABORTIFHUNG, 5000, &result)) {
    Fail("BM_CLICK");
  }
}

// On a timeout `exitCode` is left as it was.
bool ChildProcess::Close(DWORD timeoutMs, DWORD& exitCode) {
  if (!PostMessageW(mainWindow_, WM_CLOSE, 0, 0)) Fail("PostMessage(WM_CLOSE)");
  if (WaitForSingleObject(process_.get(), timeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process_.get(), 1);
    WaitForSingleObject(process_.get(), 5000);
    return false;
  }
  if (!GetExitCodeProcess(process_.get(), &exitCode)) Fail("GetExitCodeProcess");
  return true;
}

}  // namespace bench
