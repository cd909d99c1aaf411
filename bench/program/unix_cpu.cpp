#include "unix_cpu.h"

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <vector>

#include "tests/support/handle.h"

namespace bench {
namespace {

// Wine reaches the Linux file system through this prefix whatever its drive letters are.
const std::wstring kProc = L"\\\\?\\unix\\proc\\";

// /proc files report a size of 0: read until the end instead.
bool ReadWhole(const std::wstring& path, std::string& text) {
  tizmo_test::UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ,
                                          FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, 0, nullptr));
  if (!file) return false;
  text.clear();
  char chunk[4096];
  DWORD got = 0;
  while (ReadFile(file.get(), chunk, sizeof chunk, &got, nullptr) && got > 0) {
    text.append(chunk, got);
  }
  return true;
}

// Names of the numeric entries of a /proc folder: process or thread ids.
std::vector<unsigned> NumericEntries(const std::wstring& folder) {
  std::vector<unsigned> ids;
  WIN32_FIND_DATAW entry;
  tizmo_test::UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &entry));
  if (!find) return ids;
  do {
    wchar_t* end = nullptr;
    const unsigned long id = std::wcstoul(entry.cFileName, &end, 10);
    if (end != entry.cFileName && *end == L'\0') ids.push_back(static_cast<unsigned>(id));
  } while (FindNextFileW(find.get(), &entry));
  return ids;
}

std::wstring Lower(std::wstring text) {
  for (wchar_t& c : text) c = static_cast<wchar_t>(std::towlower(c));
  return text;
}

// The first argument of a /proc cmdline, as UTF-16 for comparing with a Windows path.
std::wstring FirstArgument(const std::string& cmdline) {
  const std::string first = cmdline.substr(0, cmdline.find('\0'));
  const int length =
      MultiByteToWideChar(CP_UTF8, 0, first.data(), static_cast<int>(first.size()), nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, first.data(), static_cast<int>(first.size()), wide.data(),
                      length);
  return wide;
}

// Whether the process's first argument is `lowerExePath` (lower case).
bool StartedFrom(unsigned pid, const std::wstring& lowerExePath) {
  std::string cmdline;
  return ReadWhole(kProc + std::to_wstring(pid) + L"\\cmdline", cmdline) &&
         Lower(FirstArgument(cmdline)) == lowerExePath;
}

}  // namespace

unsigned FindUnixPid(const std::wstring& exePath) {
  const std::wstring wanted = Lower(exePath);
  unsigned found = 0;
  for (unsigned pid : NumericEntries(kProc)) {
    if (!StartedFrom(pid, wanted)) continue;
    if (found != 0) return 0;  // two of them: cannot tell which is ours
    found = pid;
  }
  return found;
}

unsigned FindNewestUnixPid(const std::wstring& exePath) {
  const std::wstring wanted = Lower(exePath);
  std::vector<unsigned> pids = NumericEntries(kProc);
  std::sort(pids.rbegin(), pids.rend());
  for (unsigned pid : pids) {
    if (StartedFrom(pid, wanted)) return pid;
  }
  return 0;
}

std::map<unsigned, std::uint64_t> ReadThreadCpuNs(unsigned unixPid) {
  std::map<unsigned, std::uint64_t> perThread;
  const std::wstring tasks = kProc + std::to_wstring(unixPid) + L"\\task\\";
  std::string schedstat;
  for (unsigned tid : NumericEntries(tasks)) {
    // "<ns on a CPU> <ns waiting to run> <time slices>"
    if (!ReadWhole(tasks + std::to_wstring(tid) + L"\\schedstat", schedstat)) continue;
    perThread[tid] = std::strtoull(schedstat.c_str(), nullptr, 10);
  }
  return perThread;
}

}  // namespace bench
