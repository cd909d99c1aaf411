// The worker's clock. Everything in the cycle that depends on time asks this interface, so tests
// can run the real worker under a clock they step by hand.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>

namespace engine {

using TimePoint = std::chrono::steady_clock::time_point;

class Clock {
 public:
  virtual ~Clock() = default;

  virtual TimePoint Now() = 0;

  // The worker's only way to block: its timed waits and its waits while frozen both come here.
  // Called with `lock` held on the worker's mutex, which it releases while blocked and holds again
  // on return. Returns at `deadline` (TimePoint::max(): no deadline), after Wake(), or spuriously;
  // the caller looks at its state again either way.
  virtual void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                         TimePoint deadline) = 0;

  // Wakes a WaitUntil on `cv`. Called with the worker's mutex held, after a change of its state.
  virtual void Wake(std::condition_variable& cv) = 0;

  // The worker thread's last act, with the worker's mutex held: wakes everyone waiting on `cv` for
  // its end. Separate from Wake so that a clock that follows the worker knows it will not block
  // again.
  virtual void Ended(std::condition_variable& cv) = 0;
};

// The real one: std::chrono::steady_clock and the condition variable's own timed wait. It holds
// nothing, so each user has its own.
class SteadyClock final : public Clock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }
  void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 TimePoint deadline) override;
  void Wake(std::condition_variable& cv) override { cv.notify_all(); }
  void Ended(std::condition_variable& cv) override { cv.notify_all(); }
};

}  // namespace engine
