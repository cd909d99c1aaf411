/*
 * Blocks the worker on its condition variable, untimed when the deadline is TimePoint::max(),
 * timed otherwise.
 */
#include "engine/clock.h"

namespace engine {

void SteadyClock::WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                            TimePoint deadline) {
  if (deadline == TimePoint::max()) {
    cv.wait(lock);
  } else {
    cv.wait_until(lock, deadline);
  }
}

}  // namespace engine
