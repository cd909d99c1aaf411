// The real program, started as a user starts it and watched from outside.
#pragma once

#include <windows.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/handle.h"

namespace e2e {

class Program {
 public:
  // Starts the program and waits until it idles with its main window "Tizmo Vorneo" up. On
  // failure error() says why and the process (if any) is ended.
  explicit Program(const std::wstring& path);
  // Starts `commandLine` (which names the program first) and waits until it idles. `shown`: with
  // its main window up, as above; else with that window made but hidden. `environment`: variables
  // ("NAME=value") the program finds besides this process's own.
  Program(std::wstring commandLine, bool shown, const std::vector<std::wstring>& environment = {});
  // A program that is still running here is ended: the test that started it has failed.
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  const std::string& error() const { return error_; }
  HWND main_window() const { return main_; }
  HANDLE process() const { return process_.get(); }
  DWORD pid() const { return pid_; }

  // The exit code once the process has ended within `timeout`, else nothing.
  std::optional<DWORD> WaitForExit(std::chrono::milliseconds timeout) const;

 private:
  tizmo_test::UniqueHandle process_;
  tizmo_test::UniqueHandle thread_;
  DWORD pid_ = 0;
  HWND main_ = nullptr;
  std::string error_;
};

}  // namespace e2e
