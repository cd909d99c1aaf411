#include "engine/clock.h"

namespace engine {
namespace {

class Steady final : public Clock {
 public:
  TimePoint Now() override { return std::chrono::steady_clock::now(); }

  void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 TimePoint deadline) override {
    if (deadline == TimePoint::max()) {
      cv.wait(lock);
    } else {
      cv.wait_until(lock, deadline);
    }
  }

  void Wake(std::condition_variable& cv) override { cv.notify_all(); }
  void Ended(std::condition_variable& cv) override { cv.notify_all(); }
};

}  // namespace

Clock& SteadyClock() {
  // Never destroyed: a worker let go while it reports an error may still use it at process exit.
  static Steady* const clock = new Steady;
  return *clock;
}

}  // namespace engine
