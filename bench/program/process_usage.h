// What a running process costs, read from outside it.
#pragma once

#include <windows.h>

#include <cstdint>

namespace bench {

struct ProcessUsage {
  double cpuMs = 0;                  // kernel + user time since the process started
  std::uint64_t peakWorkingSet = 0;  // bytes
  std::uint64_t peakPagefile = 0;    // bytes (private commit)
  unsigned threads = 0;
  unsigned handles = 0;
  bool handlesFromSystemTable = false;  // see ReadProcessUsage
};

// Throws std::runtime_error when a figure cannot be read. GetProcessHandleCount answers 0 under
// Wine 8 (a stub), which no live process can have; the handle count then comes from the system's
// handle table (NtQuerySystemInformation), and handlesFromSystemTable says so.
ProcessUsage ReadProcessUsage(HANDLE process, DWORD pid);

}  // namespace bench
