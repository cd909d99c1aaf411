// Measures the program against the reference, both run as a user would start them, and prints one
// tab-separated row per measurement (report.py turns them into medians and ratios):
//   startup  <program|reference>  <run>  <ms to first paint>
//   active   <program|reference>  <run>  <s>  <cpu ms>  <linux cpu ms or ->  <peak working set>
//            <peak pagefile>  <threads>  <handles>  <cpu ms since creation>
//            <linux cpu ms since creation or ->
//   note     <text>
// Progress goes to stderr. Usage:
//   bench_program_harness <program.exe> <reference.exe> <start-up runs> <active runs> <active s>

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>

#include "child_process.h"
#include "process_usage.h"
#include "tool_main.h"
#include "unix_cpu.h"

namespace {

using bench::ChildProcess;
using bench::NowMs;
using bench::ProcessUsage;
using bench::ReadProcessUsage;
using ThreadCpu = std::map<unsigned, std::uint64_t>;

constexpr DWORD kStartupTimeoutMs = 30000;
constexpr DWORD kCloseTimeoutMs = 10000;

struct Target {
  const char* kind;
  std::wstring exe;
};

void Note(const std::string& text) {
  std::printf("note\t%s\n", text.c_str());
  std::fflush(stdout);
}

void CloseOrNote(ChildProcess& child, const Target& target) {
  DWORD exitCode = 0;
  if (!child.Close(kCloseTimeoutMs, exitCode)) {
    Note(std::string(target.kind) + " was still running 10 s after WM_CLOSE; ended it");
  } else if (exitCode != 0) {
    Note(std::string(target.kind) + " exited with code " + std::to_string(exitCode));
  }
}

// One start-up: CreateProcess to the first paint of the main window, then close.
double MeasureStartup(const Target& target) {
  ChildProcess child(target.exe);
  const double ms = child.WaitUntilPainted(kStartupTimeoutMs);
  CloseOrNote(child, target);
  return ms;
}

// Everything one side of an active run needs at its start and at its end.
struct Sample {
  ProcessUsage usage;
  ThreadCpu linuxCpu;  // empty when the Linux side cannot be read
};

struct Watched {
  const Target& target;
  ChildProcess& child;
  unsigned unixPid;
  ThreadCpu atPaint;  // the Linux threads alive at the first paint

  Sample Take() const {
    return {ReadProcessUsage(child.process(), child.pid()),
            unixPid != 0 ? bench::ReadThreadCpuNs(unixPid) : ThreadCpu{}};
  }
};

// Time on a CPU between two samples, in ms, or a negative value when unknown. A thread that ended
// in between took its time with it; that is reported, since the figure is then too low.
double LinuxCpuMs(const Watched& side, const ThreadCpu& before, const ThreadCpu& after) {
  if (before.empty() || after.empty()) return -1;
  std::uint64_t ns = 0;
  for (const auto& [tid, total] : after) {
    const auto earlier = before.find(tid);
    ns += total - (earlier == before.end() ? 0 : earlier->second);
  }
  for (const auto& [tid, total] : before) {
    if (after.count(tid) == 0) {
      Note(std::string(side.target.kind) + ": a thread ended during the active run; its CPU " +
           "time after the start is missing from the Linux figure");
    }
  }
  return static_cast<double>(ns) / 1e6;
}

// Time on a CPU from the creation of the process to the end of the active run: every live
// thread's whole account. A thread that ended before the end took its account with it; those
// seen at the first paint are reported (earlier ones cannot be seen from here).
double LinuxCpuSinceCreationMs(const Watched& side, const ThreadCpu& after) {
  if (side.atPaint.empty() || after.empty()) return -1;
  std::uint64_t ns = 0;
  for (const auto& [tid, total] : after) ns += total;
  for (const auto& [tid, total] : side.atPaint) {
    if (after.count(tid) == 0) {
      Note(std::string(side.target.kind) + ": a thread alive at the first paint ended before " +
           "the end of the active run; its CPU time is missing from the Linux figure since " +
           "creation");
    }
  }
  return static_cast<double>(ns) / 1e6;
}

std::string MsOrDash(double ms) {
  return ms < 0 ? std::string("-") : std::to_string(ms);
}

void PrintActive(const Watched& side, int run, double seconds, const Sample& before,
                 const Sample& after) {
  const double linuxMs = LinuxCpuMs(side, before.linuxCpu, after.linuxCpu);
  const double linuxTotalMs = LinuxCpuSinceCreationMs(side, after.linuxCpu);
  std::printf("active\t%s\t%d\t%.1f\t%.1f\t%s\t%llu\t%llu\t%u\t%u\t%.1f\t%s\n", side.target.kind,
              run, seconds, after.usage.cpuMs - before.usage.cpuMs, MsOrDash(linuxMs).c_str(),
              static_cast<unsigned long long>(after.usage.peakWorkingSet),
              static_cast<unsigned long long>(after.usage.peakPagefile), after.usage.threads,
              after.usage.handles, after.usage.cpuMs, MsOrDash(linuxTotalMs).c_str());
  std::fflush(stdout);
}

// Program and reference side by side for the same stretch of time: the program switched on with
// its "Activar" button, the reference active from its start.
void MeasureActive(const Target& program, const Target& reference, int run, DWORD activeMs) {
  ChildProcess prog(program.exe);
  ChildProcess ref(reference.exe);
  prog.WaitUntilPainted(kStartupTimeoutMs);
  ref.WaitUntilPainted(kStartupTimeoutMs);
  Watched progSide{program, prog, bench::FindUnixPid(program.exe), {}};
  Watched refSide{reference, ref, bench::FindUnixPid(reference.exe), {}};
  if (run == 1 && (progSide.unixPid == 0 || refSide.unixPid == 0)) {
    Note("no Linux process found for each side: CPU from GetProcessTimes only");
  }
  for (Watched* side : {&progSide, &refSide}) {
    if (side->unixPid != 0) side->atPaint = bench::ReadThreadCpuNs(side->unixPid);
  }

  const HWND activar = prog.FindButton(L"Activar");
  const HWND desactivar = prog.FindButton(L"Desactivar");
  ChildProcess::Click(activar);
  if (IsWindowEnabled(activar) || !IsWindowEnabled(desactivar)) {
    throw std::runtime_error("clicking \"Activar\" did not switch the program on");
  }

  const Sample progBefore = progSide.Take();
  const Sample refBefore = refSide.Take();
  const double startMs = NowMs();
  const HANDLE both[] = {prog.process(), ref.process()};
  const DWORD waited = WaitForMultipleObjects(2, both, FALSE, activeMs);
  if (waited != WAIT_TIMEOUT) {
    throw std::runtime_error(waited == WAIT_OBJECT_0 ? "the program ended while active"
                                                     : "the reference ended while running");
  }
  const Sample progAfter = progSide.Take();
  const Sample refAfter = refSide.Take();
  const double seconds = (NowMs() - startMs) / 1000.0;
  if (run == 1 && progAfter.usage.handlesFromSystemTable) {
    Note("GetProcessHandleCount answers 0 here; handles counted in the system handle table");
  }
  PrintActive(progSide, run, seconds, progBefore, progAfter);
  PrintActive(refSide, run, seconds, refBefore, refAfter);

  CloseOrNote(prog, program);
  CloseOrNote(ref, reference);
}

int Run(int argc, wchar_t** argv) {
  if (argc != 6) {
    std::fprintf(stderr,
                 "usage: bench_program_harness <program.exe> <reference.exe> <start-up runs> "
                 "<active runs> <active seconds>\n");
    return 2;
  }
  const Target program{"program", argv[1]};
  const Target reference{"reference", argv[2]};
  const int startupRuns = std::stoi(argv[3]);
  const int activeRuns = std::stoi(argv[4]);
  const int activeSeconds = std::stoi(argv[5]);

  // The first start after a build reads the files from disk; neither side should pay for that.
  std::fprintf(stderr, "warm-up\n");
  MeasureStartup(program);
  MeasureStartup(reference);

  for (int run = 1; run <= startupRuns; ++run) {
    std::fprintf(stderr, "start-up %d/%d\n", run, startupRuns);
    // Alternating who goes first spreads slow moments of a shared machine over both.
    const Target& first = run % 2 == 1 ? program : reference;
    const Target& second = run % 2 == 1 ? reference : program;
    for (const Target* target : {&first, &second}) {
      const double ms = MeasureStartup(*target);
      std::printf("startup\t%s\t%d\t%.1f\n", target->kind, run, ms);
      std::fflush(stdout);
    }
  }

  for (int run = 1; run <= activeRuns; ++run) {
    std::fprintf(stderr, "active %d/%d (%d s)\n", run, activeRuns, activeSeconds);
    MeasureActive(program, reference, run, static_cast<DWORD>(activeSeconds) * 1000);
  }
  return 0;
}

}  // namespace

int main() {
  return bench::RunTool("bench_program_harness", Run);
}
