// A clock that only moves when the test says so. It knows when the worker is blocked, because the
// worker blocks nowhere but in WaitUntil, so a test can step virtual time from one of the worker's
// deadlines to the next and look at what it did in between, without any real sleeping.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "engine/clock.h"
#include "engine/worker.h"

namespace engine::testing {

using Ms = std::chrono::milliseconds;

class VirtualClock final : public Clock {
 public:
  // Virtual time starts here; tests speak of times as offsets from it.
  static constexpr TimePoint kStart = TimePoint{} + std::chrono::hours{24};

  TimePoint Now() override;
  void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 TimePoint deadline) override;
  void Wake(std::condition_variable& cv) override;
  void Ended(std::condition_variable& cv) override;

  // Waits (in real time) until the worker is blocked with nothing due yet, or has ended, letting it
  // run every deadline that is due at the current virtual time. Call it after Unfreeze/Freeze/Stop.
  void Settle();
  // Moves virtual time forward to `t`, stopping at every deadline on the way and letting the worker
  // run there, then settles at `t`.
  void AdvanceTo(TimePoint t);
  void Advance(Ms d) { AdvanceTo(Now() + d); }
  // The machine sleeps for `d`: time leaps without stopping at the deadlines in between, and the
  // worker wakes up late.
  void Jump(Ms d);

  Ms Elapsed();  // virtual time since kStart
  bool HasEnded();
  // The deadline the worker is blocked on, if it waits for one (not frozen, not ended).
  std::optional<TimePoint> PendingDeadline();
  // How many times the worker came back from WaitUntil: its wake-ups.
  int Wakeups();

 private:
  void SettleLocked(std::unique_lock<std::mutex>& lock);

  std::mutex mutex_;
  std::condition_variable changed_;  // the worker blocked or ended
  std::condition_variable resume_;   // the worker may go on
  TimePoint now_ = kStart;
  bool blocked_ = false;
  bool released_ = false;
  bool ended_ = false;
  TimePoint deadline_ = TimePoint::max();
  int wakeups_ = 0;
};

// Stops `worker` and waits for its thread to end, which takes milliseconds. One that does not end
// (a lost stop request) would hold the join in its destructor, and with it the whole run, until
// the test runner gives up: the run ends here instead, saying why.
void StopWorkerOrEndRun(Worker& worker);

}  // namespace engine::testing
