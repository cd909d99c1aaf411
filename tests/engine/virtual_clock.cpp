#include "virtual_clock.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace engine::testing {

namespace {
// A worker that neither blocks nor ends in this much real time is stuck; fail instead of hanging.
constexpr std::chrono::seconds kStuck{60};
// A stopped worker ends within milliseconds; this allows for a slow machine and the sanitizers.
constexpr std::chrono::seconds kEndAfterStop{10};
}  // namespace

TimePoint VirtualClock::Now() {
  std::lock_guard lock(mutex_);
  return now_;
}

void VirtualClock::WaitUntil(std::condition_variable&, std::unique_lock<std::mutex>& lock,
                             TimePoint deadline) {
  // Lock order: the worker's mutex, then ours. Ours is held until the worker waits on resume_, so a
  // Wake from another thread cannot fall between the worker's unlock and its wait.
  std::unique_lock own(mutex_);
  blocked_ = true;
  released_ = false;  // the caller looked at its state after any earlier Wake
  deadline_ = deadline;
  changed_.notify_all();
  lock.unlock();
  resume_.wait(own, [this] { return released_; });
  blocked_ = false;
  released_ = false;
  ++wakeups_;
  own.unlock();
  lock.lock();
}

void VirtualClock::Wake(std::condition_variable&) {
  std::lock_guard lock(mutex_);
  if (blocked_) {
    released_ = true;
    resume_.notify_all();
  }
}

void VirtualClock::Ended(std::condition_variable& cv) {
  std::lock_guard lock(mutex_);
  ended_ = true;
  changed_.notify_all();
  cv.notify_all();
}

void VirtualClock::SettleLocked(std::unique_lock<std::mutex>& lock) {
  for (;;) {
    if (!changed_.wait_for(lock, kStuck, [this] { return ended_ || (blocked_ && !released_); })) {
      throw std::runtime_error("the worker neither blocked nor ended");
    }
    if (ended_ || deadline_ > now_) {
      return;
    }
    released_ = true;
    resume_.notify_all();
  }
}

void VirtualClock::Settle() {
  std::unique_lock lock(mutex_);
  SettleLocked(lock);
}

void VirtualClock::AdvanceTo(TimePoint t) {
  std::unique_lock lock(mutex_);
  SettleLocked(lock);
  while (!ended_ && deadline_ <= t) {
    now_ = deadline_;
    SettleLocked(lock);
  }
  if (t > now_) {
    now_ = t;
  }
}

void VirtualClock::Jump(Ms d) {
  std::unique_lock lock(mutex_);
  SettleLocked(lock);
  now_ += d;
  SettleLocked(lock);
}

Ms VirtualClock::Elapsed() {
  std::lock_guard lock(mutex_);
  return std::chrono::duration_cast<Ms>(now_ - kStart);
}

bool VirtualClock::HasEnded() {
  std::lock_guard lock(mutex_);
  return ended_;
}

std::optional<TimePoint> VirtualClock::PendingDeadline() {
  std::lock_guard lock(mutex_);
  if (ended_ || !blocked_ || deadline_ == TimePoint::max()) {
    return std::nullopt;
  }
  return deadline_;
}

int VirtualClock::Wakeups() {
  std::lock_guard lock(mutex_);
  return wakeups_;
}

void StopWorkerOrEndRun(Worker& worker) {
  worker.Stop();
  if (worker.WaitForEnd(kEndAfterStop)) return;
  std::fprintf(stderr,
               "FATAL: the worker did not end within %lld s of Stop (a lost stop request?); "
               "ending the run instead of waiting for it\n",
               static_cast<long long>(kEndAfterStop.count()));
  std::fflush(stderr);
  std::_Exit(EXIT_FAILURE);
}

}  // namespace engine::testing
