// Runs the start-up timeline: the program's start-up in steps (startup_steps.cpp) and the
// reference's (reference_steps.cpp), each started as a user would start it, a warm-up each and
// then alternately. Prints the rows each run recorded (step_recorder.h), each prefixed with
//   <program|reference>  <run>
// for timeline.py. Progress goes to stderr. Usage:
//   bench_program_timeline <program steps.exe> <reference steps.exe> <runs>

#include <windows.h>

#include <cstdio>
#include <stdexcept>
#include <string>

#include "child_process.h"
#include "step_recorder.h"
#include "tests/support/handle.h"
#include "tool_main.h"

namespace {

constexpr DWORD kRunTimeoutMs = 30000;

[[noreturn]] void Fail(const std::string& what) {
  const DWORD error = GetLastError();
  throw std::runtime_error(what + " (error " + std::to_string(error) + ")");
}

std::string ReadFileText(const std::wstring& path) {
  tizmo_test::UniqueFile file(
      CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) Fail("cannot open the rows of a run");
  std::string text;
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
    text.append(chunk, got);
  }
  return text;
}

// A temporary file for one run's rows, removed with this.
class RowsFile {
 public:
  RowsFile() {
    wchar_t folder[MAX_PATH];
    wchar_t name[MAX_PATH];
    if (GetTempPathW(MAX_PATH, folder) == 0 || GetTempFileNameW(folder, L"tzs", 0, name) == 0) {
      Fail("GetTempFileName");
    }
    path_ = name;
  }
  ~RowsFile() { DeleteFileW(path_.c_str()); }
  RowsFile(const RowsFile&) = delete;
  RowsFile& operator=(const RowsFile&) = delete;
  const std::wstring& path() const { return path_; }

 private:
  std::wstring path_;
};

// One run: the child records its start-up, closes its window and ends; its rows are printed
// unless this is the warm-up (run 0).
void RunOnce(const char* kind, const std::wstring& exe, int run) {
  RowsFile rows;
  if (!SetEnvironmentVariableW(bench::StepRecorder::kOutputVariable, rows.path().c_str())) {
    Fail("SetEnvironmentVariable");
  }
  bench::ChildProcess child(exe);
  if (WaitForSingleObject(child.process(), kRunTimeoutMs) != WAIT_OBJECT_0) {
    throw std::runtime_error(std::string(kind) + " did not end within 30 s");
  }
  DWORD exitCode = 0;
  if (!GetExitCodeProcess(child.process(), &exitCode)) Fail("GetExitCodeProcess");
  const std::string text = exitCode == 2 ? std::string() : ReadFileText(rows.path());
  if (exitCode != 0) {
    throw std::runtime_error(std::string(kind) + " failed, exit code " + std::to_string(exitCode) +
                             "; its rows:\n" + text);
  }
  if (run == 0) return;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    const std::size_t stop = end == std::string::npos ? text.size() : end;
    std::printf("%s\t%d\t%s\n", kind, run, text.substr(start, stop - start).c_str());
    start = stop + 1;
  }
  std::fflush(stdout);
}

int Run(int argc, wchar_t** argv) {
  if (argc != 4) {
    std::fprintf(stderr,
                 "usage: bench_program_timeline <program steps.exe> <reference steps.exe> "
                 "<runs>\n");
    return 2;
  }
  const std::wstring program = argv[1];
  const std::wstring reference = argv[2];
  const int runs = std::stoi(argv[3]);

  // The first start after a build reads the files from disk; neither side should pay for that.
  std::fprintf(stderr, "warm-up\n");
  RunOnce("program", program, 0);
  RunOnce("reference", reference, 0);
  for (int run = 1; run <= runs; ++run) {
    std::fprintf(stderr, "run %d/%d\n", run, runs);
    // Alternating who goes first spreads slow moments of a shared machine over both.
    if (run % 2 == 1) {
      RunOnce("program", program, run);
      RunOnce("reference", reference, run);
    } else {
      RunOnce("reference", reference, run);
      RunOnce("program", program, run);
    }
  }
  return 0;
}

}  // namespace

int main() {
  return bench::RunTool("bench_program_timeline", Run);
}
