// Under Wine, each Windows process is a Linux process whose command line is the Windows one, and
// /proc/<pid>/task/*/schedstat holds each thread's time on a CPU in nanoseconds. GetProcessTimes
// there counts in the kernel's 10 ms ticks: too coarse for programs meant to use a few
// milliseconds a minute, so the harness reads the Linux figures too when it can.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace bench {

// The Linux pid of the one running process started from exePath (as the harness passed it to
// CreateProcess); 0 when there is none or more than one, or when not running under Wine.
unsigned FindUnixPid(const std::wstring& exePath);

// The newest such process (the highest pid, as long as pids have not wrapped around), or 0. Reads
// few entries when the process was started just now: a process finds itself this way without
// reading every process's command line (under Wine, through the Wine server, one at a time).
unsigned FindNewestUnixPid(const std::wstring& exePath);

// Nanoseconds on a CPU, per Linux thread id, of the process's live threads; empty if unreadable.
std::map<unsigned, std::uint64_t> ReadThreadCpuNs(unsigned unixPid);

}  // namespace bench
