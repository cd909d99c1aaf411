#include "engine/worker.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <utility>

namespace engine {

namespace {

constexpr std::uint32_t kKeyDownFlags = kKeyExtended;
constexpr std::uint32_t kKeyUpFlags = kKeyExtended | kKeyUp;

// The signal always changes both lights together.
constexpr EyeLights kLit{.left = true, .right = true};
constexpr EyeLights kDark{};

// A wake-up later than this past its deadline means the machine slept or the thread starved.
// Catching up would run the missed waits back to back, so the cycle goes on from the wake-up.
constexpr std::chrono::seconds kLateLimit{1};

}  // namespace

// Shared by the Worker and its thread, so that a thread let go in ReportError outlives its owner
// safely.
//
// The thread holds `mutex` at all times except inside Clock::WaitUntil and ReportError. Freeze,
// Unfreeze and Stop take the mutex, so they only ever act while the thread is blocked, and every
// platform call is made under the mutex right after the state was looked at. That is what makes
// Stop() final: once it has the mutex, the thread is blocked and sees the stop before anything
// else.
struct Worker::State {
  // `clock` nullptr: the state's own steady clock.
  State(std::atomic<bool>& running, std::shared_ptr<Platform> platform, Clock* clock,
        const Timing& timing)
      : running(running),
        platform(std::move(platform)),
        clock(clock ? *clock : ownClock),
        timing(timing) {}

  void MantenerDespierto();
  bool Parpadear(std::unique_lock<std::mutex>& lock);
  bool Esperar(std::unique_lock<std::mutex>& lock, std::chrono::microseconds duration);
  void Fallo(std::unique_lock<std::mutex>& lock);
  void RequestStop();

  std::atomic<bool>& running;
  const std::shared_ptr<Platform> platform;
  SteadyClock ownClock;  // the clock when the owner lends none
  Clock& clock;
  const Timing timing;

  std::mutex mutex;
  std::condition_variable cv;
  bool frozen = true;  // created frozen, before its first cycle
  // Written under the mutex; atomic so that Alive() can read them without waiting for a thread
  // that is between two waits (the window asks on every eye-light change).
  std::atomic<bool> stop = false;  // Stop() was called
  bool reporting = false;          // inside ReportError, without the mutex
  bool detached = false;           // the owner is gone; touch nothing that it lent
  // It will run no cycle again. Set before the owner is told of the end, which may be handled on
  // another thread before this one has finished: Alive() reads it.
  std::atomic<bool> finished = false;
  std::atomic<bool> ended = false;
  TimePoint base{};  // where the next wait starts: the last deadline, or a late wake-up
  std::thread thread;
};

void Worker::State::MantenerDespierto() {
  std::unique_lock lock(mutex);
  bool failed = false;
  try {
    // A zero wait holds the thread until its first Unfreeze and starts the cycle's timing there.
    base = clock.Now();
    if (Esperar(lock, std::chrono::microseconds{0})) {
      while (running.load()) {
        // Down and up in one step: the thread never freezes or stops with F15 held down.
        platform->InjectKey(kVkF15, kScanF15, kKeyDownFlags);
        platform->InjectKey(kVkF15, kScanF15, kKeyUpFlags);
        if (!Esperar(lock, timing.waitAfterKeys) || !Parpadear(lock)) {
          break;
        }
      }
    }
  } catch (...) {
    failed = true;
  }
  if (!lock.owns_lock()) {
    lock.lock();
  }
  if (failed) {
    Fallo(lock);
  }
  finished = true;
  ended = true;
  if (!detached) {
    clock.Ended(cv);
  }
}

// Plays DESPIERTA on the eye lights. False when a stop cut it short.
bool Worker::State::Parpadear(std::unique_lock<std::mutex>& lock) {
  for (const std::int32_t elemento : PatronParpadeo) {
    if (elemento == Punto || elemento == Raya) {
      platform->ShowEyeLights(kLit);
      if (!Esperar(lock, elemento == Punto ? timing.shortFlash : timing.longFlash)) {
        return false;
      }
      platform->ShowEyeLights(kDark);
    }
    if (!Esperar(lock, timing.shortFlash)) {
      return false;
    }
  }
  platform->ShowEyeLights(kDark);
  return true;
}

// Waits `duration` from `base`, and as long as the worker is frozen. False on a stop request.
bool Worker::State::Esperar(std::unique_lock<std::mutex>& lock,
                            std::chrono::microseconds duration) {
  const TimePoint deadline = base + duration;
  bool unfrozen = false;  // just came out of a frozen wait
  for (;;) {
    if (stop) {
      return false;
    }
    if (frozen) {
      clock.WaitUntil(cv, lock, TimePoint::max());
      unfrozen = true;
      continue;
    }
    const TimePoint now = clock.Now();
    if (now >= deadline) {
      // Unfrozen after the deadline, or woken far past it: start the next wait from now.
      base = (unfrozen || now - deadline > kLateLimit) ? now : deadline;
      return true;
    }
    unfrozen = false;
    clock.WaitUntil(cv, lock, deadline);
  }
}

// A cycle failed: tell the user, then end for good, unless the owner stopped the worker meanwhile.
void Worker::State::Fallo(std::unique_lock<std::mutex>& lock) {
  if (stop) {
    return;
  }
  reporting = true;
  lock.unlock();
  try {
    platform->ReportError();
  } catch (...) {
    // Nobody is left to tell; the worker ends all the same.
  }
  lock.lock();
  reporting = false;
  if (stop) {
    return;
  }
  running.store(false);
  finished = true;
  try {
    platform->WorkerEnded();
  } catch (...) {
    // Same: the owner cannot be told, and the run flag already says that the worker is gone.
  }
}

void Worker::State::RequestStop() {
  running.store(false);
  stop = true;
  clock.Wake(cv);
}

Worker::Worker(std::atomic<bool>& running, std::shared_ptr<Platform> platform)
    : state_(std::make_shared<State>(running, std::move(platform), nullptr, Timing{})) {
  Start();
}

Worker::Worker(std::atomic<bool>& running, std::shared_ptr<Platform> platform, Clock& clock)
    : Worker(running, std::move(platform), clock, Timing{}) {}

Worker::Worker(std::atomic<bool>& running, std::shared_ptr<Platform> platform, Clock& clock,
               const Timing& timing)
    : state_(std::make_shared<State>(running, std::move(platform), &clock, timing)) {
  Start();
}

void Worker::Start() {
  state_->thread = std::thread([state = state_] { state->MantenerDespierto(); });
}

Worker::~Worker() {
  std::unique_lock lock(state_->mutex);
  state_->RequestStop();
  if (state_->reporting) {
    // The user has not dismissed the report yet; the thread ends when they do.
    state_->detached = true;
    lock.unlock();
    state_->thread.detach();
    return;
  }
  lock.unlock();
  state_->thread.join();
}

void Worker::Unfreeze() {
  std::lock_guard lock(state_->mutex);
  state_->frozen = false;
  state_->clock.Wake(state_->cv);
}

void Worker::Freeze() {
  // No wake-up needed: the thread is blocked whenever this holds the mutex, and it looks at the
  // flag before it does anything else.
  std::lock_guard lock(state_->mutex);
  state_->frozen = true;
}

void Worker::Stop() {
  std::lock_guard lock(state_->mutex);
  state_->RequestStop();
}

bool Worker::Alive() const {
  // Both flags only ever go from false to true, so reading them one after the other is a snapshot.
  return !state_->stop && !state_->finished;
}

bool Worker::WaitForEnd(std::chrono::milliseconds timeout) {
  std::unique_lock lock(state_->mutex);
  return state_->cv.wait_for(lock, timeout, [this] { return state_->ended.load(); });
}

}  // namespace engine
