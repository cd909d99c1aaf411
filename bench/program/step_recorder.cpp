/*
 * Splits a process's start-up into steps and keeps one text row per step in memory until Write
 * puts them in a file. The constructor sets the time origin that the other readings count from,
 * chooses the source of the CPU figures and records the first step. Mark reads time and CPU,
 * subtracts the previous closing readings and hands the result to Record. Record gathers memory
 * and modules, takes new closing readings for the next step to start from, and adds what lies
 * between to the measuring totals. RecordStartUp runs this sequence and turns its outcome into an
 * exit code.
 */
#include "step_recorder.h"

#include <psapi.h>

#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string_view>

#include "tests/support/handle.h"
#include "unix_cpu.h"

namespace bench {
namespace {

// The first step: the loader, the DLLs the .exe imports, the C runtime and static constructors.
constexpr char kEntry[] = "creation to entry";

[[noreturn]] void Fail(const char* what) {
  // Read before the strings are built, since their allocations could change the thread's last
  // error. For the same reason, call Fail directly after the call that failed.
  const DWORD error = GetLastError();
  throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(error));
}

std::uint64_t Ticks100ns(const FILETIME& t) {
  // Widened before the shift, as shifting a 32-bit DWORD by 32 is undefined. High 1 and low 5 give
  // 4294967301.
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

std::string Utf8(const std::wstring& text) {
  // This call only asks for the size; the second one fills the string. Lengths are passed
  // explicitly, so no terminator is counted. Empty text gives 0 and so an empty string.
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), narrow.data(), length,
                      nullptr, nullptr);
  return narrow;
}

std::string Fixed(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

std::set<std::wstring> LoadedModules() {
  const HANDLE self = GetCurrentProcess();
  std::vector<HMODULE> modules(256);
  DWORD needed = 0;
  // `needed` comes back as the full size even when the array is too small. With 8-byte handles,
  // 256 entries are 2048 bytes; if 2400 are needed, the next try has 300 + 16 entries.
  for (;;) {
    const auto bytes = static_cast<DWORD>(modules.size() * sizeof(HMODULE));
    if (!EnumProcessModules(self, modules.data(), bytes, &needed)) Fail("EnumProcessModules");
    if (needed <= bytes) break;
    modules.resize(needed / sizeof(HMODULE) + 16);  // room for some loaded in between
  }
  // Drops the unused tail: its null handles would make GetModuleFileNameW return the .exe's path.
  modules.resize(needed / sizeof(HMODULE));
  // GetModuleFileName reads this process's own list; GetModuleBaseName would go through the Wine
  // server for each module, a few milliseconds each.
  std::set<std::wstring> names;
  for (HMODULE module : modules) {
    wchar_t path[MAX_PATH];
    const DWORD length = GetModuleFileNameW(module, path, MAX_PATH);
    // A length equal to the buffer's size means that the path was cut.
    if (length == 0 || length == MAX_PATH) Fail("GetModuleFileName");
    const std::wstring_view whole(path, length);
    // Without a separator, npos + 1 wraps to 0 and the whole text is kept.
    names.emplace(whole.substr(whole.find_last_of(L"\\/") + 1));
  }
  return names;
}

// "a.dll,b.dll,-c.dll": loaded since `before`, then unloaded since (with a minus); "-" for none.
std::string Changes(const std::set<std::wstring>& before, const std::set<std::wstring>& after) {
  std::string list;
  auto add = [&list](const std::string& item) { list += (list.empty() ? "" : ",") + item; };
  for (const std::wstring& name : after) {
    if (before.count(name) == 0) add(Utf8(name));
  }
  for (const std::wstring& name : before) {
    if (after.count(name) == 0) add("-" + Utf8(name));
  }
  // A DLL both loaded and unloaded between the two snapshots is in neither set, so it leaves no
  // trace here.
  return list.empty() ? "-" : list;
}

}  // namespace

StepRecorder::StepRecorder() {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
    Fail("GetProcessTimes");
  }
  created_ = Ticks100ns(created);
  // Needs created_, and comes before the search through /proc so that the search is not counted in
  // the first step.
  const double entryMs = MsSinceCreation();

  // The Linux side of this process is found by a look through /proc, which is part of the
  // measuring. What that cost in CPU is known only once the process is found: a second, identical
  // look is measured and taken as the first one's cost.
  wchar_t exe[MAX_PATH];
  const DWORD length = GetModuleFileNameW(nullptr, exe, MAX_PATH);
  if (length == 0 || length == MAX_PATH) Fail("GetModuleFileName");
  unixPid_ = FindNewestUnixPid(exe);
  double entryCpuMs = CpuMs(kEntry);
  if (unixPid_ != 0) {
    const double before = entryCpuMs;
    FindNewestUnixPid(exe);
    // If the reading is 50 ms after the first look and 53 after the second, a look costs 3 and the
    // step gets 47.
    entryCpuMs = before - (CpuMs(kEntry) - before);
  }
  rows_.push_back(std::string("cpu\t") + (unixPid_ != 0 ? "linux" : "GetProcessTimes"));
  // modules_ is still empty, so this first row lists every module loaded so far, the .exe
  // included.
  Record(kEntry, entryMs, entryCpuMs, entryMs, entryCpuMs);
}

void StepRecorder::Mark(const std::string& name) {
  // The clock is read before the CPU: CpuMs may read a file per thread, which would lengthen the
  // step.
  const double startMs = MsSinceCreation();
  const double startCpuMs = CpuMs(name);
  Record(name, startMs - endMs_, startCpuMs - endCpuMs_, startMs, startCpuMs);
}

void StepRecorder::Note(const std::string& text) {
  rows_.push_back("note\t" + text);
}

void StepRecorder::Error(const std::string& text) {
  rows_.push_back("error\t" + text);
}

double StepRecorder::MsSinceCreation() const {
  FILETIME now;
  GetSystemTimePreciseAsFileTime(&now);
  // 10,000 units of 100 ns make a millisecond: 25,000 give 2.5.
  return static_cast<double>(Ticks100ns(now) - created_) / 1e4;
}

double StepRecorder::CpuMs(const std::string& step) {
  if (unixPid_ == 0) {
    FILETIME created, exited, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user)) {
      Fail("GetProcessTimes");
    }
    return static_cast<double>(Ticks100ns(kernel) + Ticks100ns(user)) / 1e4;
  }
  std::map<unsigned, std::uint64_t> now = ReadThreadCpuNs(unixPid_);
  // A running process has at least one thread, so an empty map means a failed read, not zero CPU.
  if (now.empty()) throw std::runtime_error("cannot read the Linux threads' CPU time");
  // Compares with the previous reading, so it must run before threads_ is replaced.
  for (const auto& [tid, ns] : threads_) {
    if (now.count(tid) == 0) {
      Note("a thread ended in the step \"" + step + "\": its CPU time is missing from the " +
           "figures from there on");
    }
  }
  threads_ = std::move(now);
  std::uint64_t ns = 0;
  for (const auto& [tid, total] : threads_) ns += total;
  return static_cast<double>(ns) / 1e6;
}

void StepRecorder::Record(const std::string& name, double ms, double cpuMs, double startMs,
                          double startCpuMs) {
  // PagefileUsage: the private commit, as PrivateUsage (which Wine 8 leaves at 0).
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  // Read before LoadedModules, whose own allocations would otherwise show up in the step's memory.
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof memory)) {
    Fail("GetProcessMemoryInfo");
  }
  std::set<std::wstring> modules = LoadedModules();
  rows_.push_back("step\t" + name + "\t" + Fixed(ms) + "\t" + Fixed(cpuMs) + "\t" +
                  std::to_string(memory.WorkingSetSize) + "\t" +
                  std::to_string(memory.PagefileUsage) + "\t" + std::to_string(threads_.size()) +
                  "\t" + Changes(modules_, modules));
  // Only now, as Changes needed the previous set; this one becomes the base for the next step.
  modules_ = std::move(modules);

  endMs_ = MsSinceCreation();
  endCpuMs_ = CpuMs(name);
  // With startMs 20 and endMs_ 23, 3 ms go to measuring and the next step counts from 23.
  measuringMs_ += endMs_ - startMs;
  measuringCpuMs_ += endCpuMs_ - startCpuMs;
}

void StepRecorder::Write() const {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(kOutputVariable, path, MAX_PATH);
  // 0 means unset or empty; a value too long for the buffer returns the size it needs instead.
  if (length == 0 || length >= MAX_PATH) {
    throw std::runtime_error("BENCH_STEPS_OUT does not name the file for the figures");
  }
  std::string text;
  for (const std::string& row : rows_) text += row + "\n";
  // Added to the local text and not to rows_, because the totals grow with each Record.
  text += "measuring\t" + Fixed(measuringMs_) + "\t" + Fixed(measuringCpuMs_) + "\n";
  tizmo_test::UniqueFile file(
      CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) Fail("CreateFile");
  DWORD written = 0;
  if (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
      written != text.size()) {
    Fail("WriteFile");
  }
}

int RecordStartUp(void (*startUp)(StepRecorder& steps)) {
  try {
    StepRecorder steps;
    int code = 0;
    // Nested inside the recorder's lifetime: when startUp throws halfway, the steps marked before
    // it are still written, along with the error.
    try {
      startUp(steps);
    } catch (const std::exception& e) {
      steps.Error(e.what());
      code = 1;
    }
    steps.Write();
    return code;
  } catch (const std::exception&) {
    // Reached when the constructor or Write throws, for example. RunOnce in timeline.cpp does not
    // read the rows file on this code.
    return 2;
  }
}

}  // namespace bench
