// Where a process's start-up goes, seen from inside it. Constructed first thing in the entry, it
// records the step "creation to entry" (the loader, the imported DLLs, the C runtime); each Mark
// ends the next step. For each step it keeps:
//   - the milliseconds it took (GetSystemTimePreciseAsFileTime against the process's creation
//     time from GetProcessTimes) and the CPU the process spent in it: the Linux threads' schedstat
//     counters when running under Wine (unix_cpu.h), GetProcessTimes otherwise;
//   - the working set and private memory after it (GetProcessMemoryInfo's WorkingSetSize and
//     PagefileUsage: under Wine, VmRSS and RssAnon + VmSwap from Linux);
//   - the DLLs that it loaded (EnumProcessModules), and any it unloaded.
// Taking these figures costs time and CPU too; that cost is measured and left out of the steps.
//
// Rows written, tab-separated:
//   step       <name>  <ms>  <cpu ms>  <working set bytes>  <private bytes>  <Linux threads or 0>
//              <DLLs loaded, comma-separated, "-name" for one unloaded; "-" for none>
//   measuring  <ms>  <cpu ms>          what taking the figures cost, all steps together
//   cpu        <linux|GetProcessTimes>  where the CPU figures come from
//   note       <text>
//   error      <text>                  the start-up failed there
#pragma once

#include <windows.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace bench {

class StepRecorder {
 public:
  // Where the rows go: the file that this environment variable names (the timeline sets it).
  static constexpr wchar_t kOutputVariable[] = L"BENCH_STEPS_OUT";

  StepRecorder();
  StepRecorder(const StepRecorder&) = delete;
  StepRecorder& operator=(const StepRecorder&) = delete;

  // Ends a step and records it under `name` (UTF-8).
  void Mark(const std::string& name);
  void Note(const std::string& text);
  void Error(const std::string& text);
  // Writes the rows to the file kOutputVariable names; throws std::runtime_error when it cannot.
  void Write() const;

 private:
  double MsSinceCreation() const;
  // CPU ms since the creation of the process; also keeps the Linux threads seen, to tell when one
  // ended (its time then drops out of the sum).
  double CpuMs(const std::string& step);
  // Records a step that took `ms` and `cpuMs`; the readings for it started at `startMs` and
  // `startCpuMs`, and what they cost from there on is counted as measuring.
  void Record(const std::string& name, double ms, double cpuMs, double startMs, double startCpuMs);

  std::uint64_t created_ = 0;  // 100 ns units, as FILETIME
  unsigned unixPid_ = 0;
  std::map<unsigned, std::uint64_t> threads_;  // Linux thread id: ns on a CPU, at the last reading
  std::set<std::wstring> modules_;
  double endMs_ = 0;     // when the last reading ended
  double endCpuMs_ = 0;  // the CPU then
  double measuringMs_ = 0;
  double measuringCpuMs_ = 0;
  std::vector<std::string> rows_;
};

// The entry of a program that records its start-up: runs `startUp` with a recorder made first
// thing, writes the rows, and returns the exit code (1 when `startUp` threw, with an error row;
// 2 when not even the rows could be written).
int RecordStartUp(void (*startUp)(StepRecorder& steps));

}  // namespace bench
