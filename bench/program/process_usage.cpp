/*
 * Gathers CPU time, memory peaks and the thread and handle counts of one process. The process
 * handle serves the direct queries; the id picks the process's rows out of system-wide lists of
 * threads and, when the direct handle count is 0, of handles. The calls run one after another, so
 * the figures of a busy process do not belong to a single instant.
 */
#include "process_usage.h"

#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/support/handle.h"

namespace bench {
namespace {

[[noreturn]] void Fail(const char* what) {
  // Read before the message is built, since an allocation could change the thread's last error.
  const DWORD error = GetLastError();
  throw std::runtime_error(std::string(what) + " failed, error " + std::to_string(error));
}

std::uint64_t Ticks100ns(const FILETIME& t) {
  return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
}

double CpuMs(HANDLE process) {
  FILETIME created, exited, kernel, user;
  if (!GetProcessTimes(process, &created, &exited, &kernel, &user)) Fail("GetProcessTimes");
  // FILETIME counts units of 100 ns, 10,000 to the millisecond: 156,250 ticks give 15.625 ms.
  return static_cast<double>(Ticks100ns(kernel) + Ticks100ns(user)) / 10000.0;
}

unsigned CountThreads(DWORD pid) {
  // TH32CS_SNAPTHREAD ignores the process id and takes in the threads of the whole system, hence
  // the filter on the owner below.
  tizmo_test::UniqueFile snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) Fail("CreateToolhelp32Snapshot");
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is set.
  entry.dwSize = sizeof entry;
  unsigned count = 0;
  for (BOOL more = Thread32First(snapshot.get(), &entry); more;
       more = Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == pid) ++count;
  }
  return count;
}

// SystemExtendedHandleInformation: one entry per open handle of every process.
constexpr int kSystemExtendedHandleInformation = 64;
constexpr NTSTATUS kStatusInfoLengthMismatch = static_cast<NTSTATUS>(0xC0000004L);

struct HandleEntry {
  PVOID object;
  ULONG_PTR processId;
  ULONG_PTR handleValue;
  ULONG grantedAccess;
  USHORT creatorBackTraceIndex;
  USHORT objectTypeIndex;
  ULONG handleAttributes;
  ULONG reserved;
};

// The table is a count and a reserved word, then the entries.
constexpr std::size_t kTableHeaderWords = 2;
static_assert(sizeof(HandleEntry) % sizeof(ULONG_PTR) == 0);

unsigned CountHandlesInSystemTable(DWORD pid) {
  std::vector<ULONG_PTR> buffer(1 << 16);
  for (;;) {
    ULONG bytes = static_cast<ULONG>(buffer.size() * sizeof(ULONG_PTR));
    ULONG needed = 0;
    NTSTATUS status = NtQuerySystemInformation(
        static_cast<SYSTEM_INFORMATION_CLASS>(kSystemExtendedHandleInformation), buffer.data(),
        bytes, &needed);
    // This status is negative too, so it has to be caught before the general error test.
    if (status == kStatusInfoLengthMismatch) {
      // The table can grow between two calls, so leave room.
      buffer.resize(buffer.size() * 2 + needed / sizeof(ULONG_PTR));
      continue;
    }
    if (status < 0) {
      throw std::runtime_error("NtQuerySystemInformation failed, status " +
                               std::to_string(static_cast<unsigned long>(status)));
    }
    const ULONG_PTR entries = buffer[0];
    // Whole entries that fit behind the header: in a 64-bit build the first buffer of 65,536 words
    // has room for 65,534 * 8 / 40 = 13,106. The check that follows keeps the loop inside the
    // buffer.
    const std::size_t room =
        (buffer.size() - kTableHeaderWords) * sizeof(ULONG_PTR) / sizeof(HandleEntry);
    if (entries > room) throw std::runtime_error("handle table larger than its buffer");
    const auto* entry = reinterpret_cast<const HandleEntry*>(buffer.data() + kTableHeaderWords);
    unsigned count = 0;
    for (ULONG_PTR i = 0; i < entries; ++i, ++entry) {
      if (entry->processId == pid) ++count;
    }
    return count;
  }
}

}  // namespace

ProcessUsage ReadProcessUsage(HANDLE process, DWORD pid) {
  ProcessUsage usage;
  usage.cpuMs = CpuMs(process);

  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (!GetProcessMemoryInfo(process, &memory, sizeof memory)) Fail("GetProcessMemoryInfo");
  usage.peakWorkingSet = memory.PeakWorkingSetSize;
  usage.peakPagefile = memory.PeakPagefileUsage;

  usage.threads = CountThreads(pid);

  DWORD handles = 0;
  if (!GetProcessHandleCount(process, &handles)) Fail("GetProcessHandleCount");
  if (handles == 0) {
    handles = CountHandlesInSystemTable(pid);
    usage.handlesFromSystemTable = true;
  }
  usage.handles = handles;
  return usage;
}

}  // namespace bench
