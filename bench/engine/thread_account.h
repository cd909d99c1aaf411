// What one thread has used: its time on a CPU and how often it gave the CPU up to wait.
//
// Where there is a Linux kernel below — natively, and under Wine, whose threads are Linux threads —
// the figures come from the kernel's per-thread accounts (nanoseconds, and the count of voluntary
// context switches). Under Wine the path cannot be /proc/thread-self: Wine opens files in its
// server process, so that link would name one of the server's threads. The thread is found by a
// name given to it instead. Elsewhere (Windows itself) only the system's thread times are known,
// in coarse ticks.
#pragma once

#include <chrono>
#include <memory>
#include <string>

namespace bench {

struct ThreadUsage {
  std::chrono::nanoseconds cpu{0};
  long long voluntarySwitches = -1;  // -1: not known here
};

class ThreadAccount {
 public:
  // The calling thread's account. Never fails: without the kernel's accounts it falls back to the
  // system's thread times. Read() must then be called on the same thread, so always call it there.
  static std::unique_ptr<ThreadAccount> OfThisThread();

  virtual ~ThreadAccount() = default;
  virtual ThreadUsage Read() = 0;
  // Where the figures come from, for the report.
  virtual std::string Source() const = 0;
};

}  // namespace bench
