// The keep-awake worker: a thread that injects one F15 press and release, waits, plays the blink
// signal, and starts again while the run flag is set.
//
// Freezing is cooperative: the worker freezes only at its waits and between steps, never between
// key-down and key-up, and goes on exactly where it stopped. Waits run against real-time deadlines,
// so time spent frozen counts against the pending wait. Each wait starts at the previous one's
// deadline, so the period does not drift; only when the worker comes back later than a deadline
// (unfrozen after it, or the machine slept) does the next wait start from then, so missed time is
// never made up in a burst of cycles. A stop request cuts any wait short; after it the worker
// touches nothing and ends within milliseconds.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>

#include "engine/clock.h"
#include "engine/patron.h"

namespace engine {

// Both eye lights as a change of the blink signal leaves them: the left one (Image2) and the right
// one (Image3).
struct EyeLights {
  bool left = false;
  bool right = false;
  friend bool operator==(const EyeLights&, const EyeLights&) = default;
};

// What the cycle needs of the system. Every call comes from the worker thread.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual void InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) = 0;
  // Sets both eye lights at once: one call for each change of the blink signal.
  virtual void ShowEyeLights(EyeLights lights) = 0;
  // Tells the user that a cycle failed; returns once the user has dismissed the report. It may
  // still be under way when Stop() returns, so it must not depend on the worker's owner.
  virtual void ReportError() = 0;
  // The worker's last call after an error has ended it (the run flag is already clear). Not made
  // when a stop was requested first.
  virtual void WorkerEnded() = 0;
};

// The cycle's durations. The program runs with the defaults; the benchmark and real-time tests
// scale them down to run many cycles of the real worker in little time.
struct Timing {
  std::chrono::microseconds waitAfterKeys = kWaitAfterKeys;
  std::chrono::microseconds shortFlash = kShortFlash;  // also every gap
  std::chrono::microseconds longFlash = kLongFlash;
};

class Worker {
 public:
  // Starts the worker thread frozen, before its first cycle. `running` is the run flag: the worker
  // tests it before each cycle and clears it after an error. The worker shares ownership of the
  // platform; `running` and `clock` must outlive the thread. Without a clock it keeps a
  // SteadyClock of its own, shared with its thread as the platform is. Throws std::system_error
  // when the thread cannot be created.
  Worker(std::atomic<bool>& running, std::shared_ptr<Platform> platform);
  Worker(std::atomic<bool>& running, std::shared_ptr<Platform> platform, Clock& clock);
  Worker(std::atomic<bool>& running, std::shared_ptr<Platform> platform, Clock& clock,
         const Timing& timing);
  // Stops the worker and waits for it to end, which takes milliseconds; a worker held up in
  // ReportError is let go and ends on its own (what it uses is shared with it, not borrowed).
  ~Worker();
  Worker(const Worker&) = delete;
  Worker& operator=(const Worker&) = delete;

  void Unfreeze();  // lets it run: its first cycle, or on from where it froze
  void Freeze();    // it stops at its next wait or step boundary
  // Clears the run flag and cuts the current wait short. Once it returns the worker makes no
  // further call on the platform (a ReportError already under way finishes on its own).
  void Stop();
  // True once the worker thread has ended; waits at most `timeout` for that.
  bool WaitForEnd(std::chrono::milliseconds timeout);
  // False once the worker has ended (after an error, or at the end of a cycle with the run flag
  // cleared) or has been told to stop: it will run no cycle again. A worker whose error report is
  // still up is alive until the user dismisses it. After an error, by the time its owner is told
  // (Platform::WorkerEnded), this is already false.
  bool Alive() const;

 private:
  struct State;
  void Start();  // the thread, on the state made
  std::shared_ptr<State> state_;
};

}  // namespace engine
