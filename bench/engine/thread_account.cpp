#include "bench/engine/thread_account.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>

#ifdef _WIN32
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <vector>

#include "tests/support/handle.h"
#else
#include <fcntl.h>
#include <unistd.h>

#include <ctime>
#endif

namespace bench {
namespace {

// schedstat: "<ns on a CPU> <ns waiting to run> <time slices>".
std::chrono::nanoseconds CpuFromSchedstat(const std::string& text) {
  return std::chrono::nanoseconds{std::strtoll(text.c_str(), nullptr, 10)};
}

long long SwitchesFromStatus(const std::string& text) {
  const std::string key = "\nvoluntary_ctxt_switches:";
  const std::size_t at = text.find(key);
  return at == std::string::npos ? -1 : std::strtoll(text.c_str() + at + key.size(), nullptr, 10);
}

#ifdef _WIN32

// Wine reaches the Linux file system through this prefix whatever its drive letters are.
const std::wstring kProc = L"\\\\?\\unix\\proc\\";

tizmo_test::UniqueFile OpenForReading(const std::wstring& path) {
  return tizmo_test::UniqueFile(CreateFileW(path.c_str(), GENERIC_READ,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                            OPEN_EXISTING, 0, nullptr));
}

// A /proc file from its start (they report a size of 0, so read until nothing comes). Reading at an
// offset makes the kernel produce fresh figures each time, through the handle opened once.
std::string ReadFromStart(HANDLE file) {
  std::string text;
  char chunk[4096];
  for (;;) {
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(text.size());
    DWORD got = 0;
    if (!ReadFile(file, chunk, sizeof chunk, &got, &at) || got == 0) {
      return text;
    }
    text.append(chunk, got);
  }
}

// The numeric entries of a /proc folder: process or thread ids.
std::vector<std::wstring> NumericEntries(const std::wstring& folder) {
  std::vector<std::wstring> ids;
  WIN32_FIND_DATAW entry;
  const tizmo_test::UniqueFind find(FindFirstFileW((folder + L"*").c_str(), &entry));
  if (!find) {
    return ids;
  }
  do {
    wchar_t* end = nullptr;
    std::wcstoul(entry.cFileName, &end, 10);
    if (end != entry.cFileName && *end == L'\0') {
      ids.emplace_back(entry.cFileName);
    }
  } while (FindNextFileW(find.get(), &entry));
  return ids;
}

// Names the calling thread; Wine passes the name on to the Linux thread. The call is looked up
// because the cross toolchain's headers do not declare it.
bool NameThisThread(const std::wstring& name) {
  using SetDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const HMODULE kernel32 = GetModuleHandleW(L"kernel32.dll");
  const FARPROC proc = kernel32 ? GetProcAddress(kernel32, "SetThreadDescription") : nullptr;
  if (!proc) {
    return false;
  }
  // Through void(*)(): the one conversion between function types that compilers accept quietly.
  const auto set = reinterpret_cast<SetDescription>(reinterpret_cast<void (*)()>(proc));
  return SUCCEEDED(set(GetCurrentThread(), name.c_str()));
}

// "/proc/<pid>/task/<tid>/" of the calling thread, found by a name unique to it; "" when there is
// no Linux below or the name did not come through.
std::wstring FindThisThreadInProc() {
  char name[32];
  std::snprintf(name, sizeof name, "tzb%lx.%lx", static_cast<unsigned long>(GetCurrentProcessId()),
                static_cast<unsigned long>(GetCurrentThreadId()));
  if (!NameThisThread(std::wstring(name, name + std::strlen(name)))) {
    return {};
  }
  // Linux keeps 15 characters of a thread's name.
  const std::string wanted = std::string(name).substr(0, 15);
  std::wstring found;
  for (const std::wstring& pid : NumericEntries(kProc)) {
    const std::wstring tasks = kProc + pid + L"\\task\\";
    for (const std::wstring& tid : NumericEntries(tasks)) {
      const tizmo_test::UniqueFile comm = OpenForReading(tasks + tid + L"\\comm");
      if (!comm) {
        continue;
      }
      std::string text = ReadFromStart(comm.get());
      while (!text.empty() && text.back() == '\n') {
        text.pop_back();
      }
      if (text == wanted) {
        if (!found.empty()) {
          return {};  // two threads of that name: cannot tell which one is this
        }
        found = tasks + tid + L"\\";
      }
    }
  }
  return found;
}

class ProcAccount final : public ThreadAccount {
 public:
  ProcAccount(tizmo_test::UniqueFile schedstat, tizmo_test::UniqueFile status, std::wstring folder)
      : schedstat_(std::move(schedstat)), status_(std::move(status)), folder_(std::move(folder)) {}

  ThreadUsage Read() override {
    return {CpuFromSchedstat(ReadFromStart(schedstat_.get())),
            SwitchesFromStatus(ReadFromStart(status_.get()))};
  }
  std::string Source() const override {
    const std::size_t skip = kProc.size() - std::wstring(L"proc\\").size();
    std::string path(folder_.begin() + static_cast<std::ptrdiff_t>(skip), folder_.end());
    for (char& c : path) {
      c = c == '\\' ? '/' : c;
    }
    return "Linux's account of the thread, /" + path + "{schedstat,status}";
  }

 private:
  tizmo_test::UniqueFile schedstat_;
  tizmo_test::UniqueFile status_;
  std::wstring folder_;
};

class SystemTimesAccount final : public ThreadAccount {
 public:
  ThreadUsage Read() override {
    FILETIME created, exited, kernel, user;
    if (!GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user)) {
      return {std::chrono::nanoseconds{-1}, -1};
    }
    const auto ticks = [](const FILETIME& t) {
      return static_cast<long long>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) |
                                    t.dwLowDateTime);
    };
    return {std::chrono::nanoseconds{(ticks(kernel) + ticks(user)) * 100}, -1};
  }
  std::string Source() const override {
    return "GetThreadTimes (the system's ticks: coarse; context switches not known)";
  }
};

}  // namespace

std::unique_ptr<ThreadAccount> ThreadAccount::OfThisThread() {
  const std::wstring folder = FindThisThreadInProc();
  if (!folder.empty()) {
    tizmo_test::UniqueFile schedstat = OpenForReading(folder + L"schedstat");
    tizmo_test::UniqueFile status = OpenForReading(folder + L"status");
    if (schedstat && status) {
      return std::make_unique<ProcAccount>(std::move(schedstat), std::move(status), folder);
    }
  }
  return std::make_unique<SystemTimesAccount>();
}

#else

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  ~FileDescriptor() {
    if (fd_ >= 0) {
      close(fd_);
    }
  }
  int get() const { return fd_; }
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_;
};

// See the Windows side: read from the start each time, through the descriptor opened once.
std::string ReadFromStart(int fd) {
  std::string text;
  char chunk[4096];
  for (;;) {
    const ssize_t got = pread(fd, chunk, sizeof chunk, static_cast<off_t>(text.size()));
    if (got <= 0) {
      return text;
    }
    text.append(chunk, static_cast<std::size_t>(got));
  }
}

class ProcAccount final : public ThreadAccount {
 public:
  // /proc/thread-self is resolved when opened, so the descriptors stay with the opening thread.
  ProcAccount()
      : schedstat_(open("/proc/thread-self/schedstat", O_RDONLY | O_CLOEXEC)),
        status_(open("/proc/thread-self/status", O_RDONLY | O_CLOEXEC)) {}

  bool valid() const { return schedstat_ && status_; }
  ThreadUsage Read() override {
    return {CpuFromSchedstat(ReadFromStart(schedstat_.get())),
            SwitchesFromStatus(ReadFromStart(status_.get()))};
  }
  std::string Source() const override {
    return "Linux's account of the thread, /proc/thread-self/{schedstat,status}";
  }

 private:
  FileDescriptor schedstat_;
  FileDescriptor status_;
};

class CpuClockAccount final : public ThreadAccount {
 public:
  ThreadUsage Read() override {
    timespec t{};
    if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) != 0) {
      return {std::chrono::nanoseconds{-1}, -1};
    }
    return {std::chrono::seconds{t.tv_sec} + std::chrono::nanoseconds{t.tv_nsec}, -1};
  }
  std::string Source() const override {
    return "the thread's CPU clock (context switches not known)";
  }
};

}  // namespace

std::unique_ptr<ThreadAccount> ThreadAccount::OfThisThread() {
  auto proc = std::make_unique<ProcAccount>();
  if (proc->valid()) {
    return proc;
  }
  return std::make_unique<CpuClockAccount>();
}

#endif

}  // namespace bench
