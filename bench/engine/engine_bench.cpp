// Runs the real worker with its durations scaled down and measures, per cycle, how often its
// thread woke up, how often it changed the eye lights and how much CPU time it used. Not a test:
// it prints figures.
//
//   engine_bench [--scale 0.01] [--cycles 10]
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "bench/engine/thread_account.h"
#include "engine/worker.h"
#include "tests/support/timing.h"

namespace {

using SteadyTime = std::chrono::steady_clock;
using std::chrono::microseconds;

// What one cycle asks of the worker, from the blink signal: its waits and its length.
struct CycleShape {
  int waits = 1;  // the wait after the keys
  int flashes = 0;
  microseconds length{0};
};

CycleShape ShapeOf(const engine::Timing& timing) {
  CycleShape shape;
  shape.length = timing.waitAfterKeys;
  for (const std::int32_t element : engine::PatronParpadeo) {
    if (element != engine::Pausa) {
      ++shape.waits;
      ++shape.flashes;
      shape.length += element == engine::Punto ? timing.shortFlash : timing.longFlash;
    }
    ++shape.waits;  // the gap after each element
    shape.length += timing.shortFlash;
  }
  return shape;
}

double Ms(microseconds d) {
  return static_cast<double>(d.count()) / 1000.0;
}
double Us(std::chrono::nanoseconds d) {
  return static_cast<double>(d.count()) / 1000.0;
}

// The real clock, counting the worker's returns from its waits: its wake-ups, spurious ones
// included.
class CountingClock final : public engine::Clock {
 public:
  engine::TimePoint Now() override { return real_.Now(); }
  void WaitUntil(std::condition_variable& cv, std::unique_lock<std::mutex>& lock,
                 engine::TimePoint deadline) override {
    real_.WaitUntil(cv, lock, deadline);
    wakeups_.fetch_add(1, std::memory_order_relaxed);
  }
  void Wake(std::condition_variable& cv) override { real_.Wake(cv); }
  void Ended(std::condition_variable& cv) override { real_.Ended(cv); }

  long long Wakeups() const { return wakeups_.load(std::memory_order_relaxed); }

 private:
  engine::SteadyClock real_;
  std::atomic<long long> wakeups_{0};
};

struct Sample {
  SteadyTime::time_point at;
  long long wakeups = 0;
  long long lightChanges = 0;
  bench::ThreadUsage usage;
};

// Samples at every key-down, on the worker thread itself: one sample per cycle boundary. The first
// key-down opens the thread's account instead, so the first cycle, which also pays for that, is a
// warm-up and not counted.
class SamplingPlatform final : public engine::Platform {
 public:
  SamplingPlatform(CountingClock& clock, std::size_t samples) : clock_(clock), wanted_(samples) {}

  void InjectKey(std::uint8_t, std::uint8_t, std::uint32_t flags) override {
    if (flags != engine::kKeyExtended) {
      return;
    }
    std::lock_guard lock(mutex_);
    if (!account_) {
      account_ = bench::ThreadAccount::OfThisThread();
      return;
    }
    if (samples_.size() == wanted_) {
      return;
    }
    samples_.push_back({SteadyTime::now(), clock_.Wakeups(), lightChanges_, account_->Read()});
    if (samples_.size() == wanted_) {
      done_.set_value();
    }
  }
  // Each change is what the program's platform turns into one message to the window.
  void ShowEyeLights(engine::EyeLights) override {
    std::lock_guard lock(mutex_);
    ++lightChanges_;
  }
  void ReportError() override { std::fprintf(stderr, "the worker reported an error\n"); }
  void WorkerEnded() override {}

  std::future<void> Done() { return done_.get_future(); }
  std::vector<Sample> Samples() {
    std::lock_guard lock(mutex_);
    return samples_;
  }
  std::string Source() {
    std::lock_guard lock(mutex_);
    return account_ ? account_->Source() : "none";
  }

 private:
  CountingClock& clock_;
  const std::size_t wanted_;
  std::mutex mutex_;
  std::unique_ptr<bench::ThreadAccount> account_;
  std::vector<Sample> samples_;
  long long lightChanges_ = 0;
  std::promise<void> done_;
};

template <typename T>
T Median(std::vector<T> v) {
  std::sort(v.begin(), v.end());
  return v[v.size() / 2];
}

// The same waits made with plain sleeps on a thread of their own, measured the same way: the floor
// that the system (or Wine) puts under any thread that waits this often. Also measures what one
// reading of the account costs, since the worker pays that once a cycle.
void Baseline(const engine::Timing& timing, int cycles) {
  std::thread([&] {
    const auto account = bench::ThreadAccount::OfThisThread();
    // Timed on the wall clock: Linux brings a running thread's CPU account up to date only at
    // scheduler events, so the account cannot time its own reading.
    constexpr int kReadings = 20;
    const auto readingStart = SteadyTime::now();
    for (int i = 0; i < kReadings; ++i) {
      account->Read();
    }
    std::printf(
        "one reading of the thread's account takes %.1f us (once a cycle, counted in it)\n",
        std::chrono::duration<double, std::micro>(SteadyTime::now() - readingStart).count() /
            kReadings);

    const bench::ThreadUsage start = account->Read();
    for (int c = 0; c < cycles; ++c) {
      std::this_thread::sleep_for(timing.waitAfterKeys);
      for (const std::int32_t element : engine::PatronParpadeo) {
        if (element != engine::Pausa) {
          std::this_thread::sleep_for(element == engine::Punto ? timing.shortFlash
                                                               : timing.longFlash);
        }
        std::this_thread::sleep_for(timing.shortFlash);
      }
    }
    const bench::ThreadUsage end = account->Read();
    if (end.voluntarySwitches >= 0) {
      std::printf(
          "plain sleeps, same waits, %d cycles: %.1f context switches and %.0f us CPU a cycle\n",
          cycles, static_cast<double>(end.voluntarySwitches - start.voluntarySwitches) / cycles,
          Us(end.cpu - start.cpu) / cycles);
    } else {
      std::printf("plain sleeps, same waits, %d cycles: %.0f us CPU a cycle\n", cycles,
                  Us(end.cpu - start.cpu) / cycles);
    }
  }).join();
}

bool ParseArguments(int argc, char** argv, double& scale, int& cycles) {
  for (int i = 1; i < argc; i += 2) {
    if (i + 1 >= argc) {
      return false;
    }
    char* end = nullptr;
    if (std::strcmp(argv[i], "--scale") == 0) {
      scale = std::strtod(argv[i + 1], &end);
    } else if (std::strcmp(argv[i], "--cycles") == 0) {
      cycles = static_cast<int>(std::strtol(argv[i + 1], &end, 10));
    } else {
      return false;
    }
    if (end == argv[i + 1] || *end != '\0') {
      return false;
    }
  }
  return scale > 0 && scale <= 1 && cycles >= 1;
}

}  // namespace

int main(int argc, char** argv) {
  double scale = 0.01;
  int cycles = 10;
  if (!ParseArguments(argc, argv, scale, cycles)) {
    std::fprintf(stderr, "usage: engine_bench [--scale 0.01] [--cycles 10]\n");
    return 2;
  }

  const engine::Timing timing = tizmo_test::ScaledTiming(scale);
  const CycleShape shape = ShapeOf(timing);
  const CycleShape fullShape = ShapeOf(engine::Timing{});
  std::printf(
      "engine benchmark: %d cycles at scale %g (a cycle of %.1f ms instead of %.0f), "
      "%d waits a cycle, after one warm-up cycle\n",
      cycles, scale, Ms(shape.length), Ms(fullShape.length), shape.waits);

  CountingClock clock;
  auto platform = std::make_shared<SamplingPlatform>(clock, static_cast<std::size_t>(cycles) + 1);
  auto done = platform->Done();
  std::atomic<bool> running{true};
  {
    engine::Worker worker(running, platform, clock, timing);
    worker.Unfreeze();
    const auto limit =
        std::chrono::duration_cast<std::chrono::milliseconds>(shape.length) * (cycles + 3) +
        std::chrono::seconds{30};
    if (done.wait_for(limit) != std::future_status::ready) {
      std::fprintf(stderr, "the worker did not finish %d cycles in time\n", cycles);
      return 1;
    }
    worker.Stop();
  }
  std::printf("worker's thread accounts: %s\n", platform->Source().c_str());

  const std::vector<Sample> s = platform->Samples();
  std::printf("%6s %10s %9s %14s %12s %10s\n", "cycle", "wall ms", "wake-ups", "light changes",
              "ctx switches", "CPU us");
  std::vector<long long> wakeups;
  std::vector<long long> lightChanges;
  std::vector<long long> switches;
  std::vector<double> cpus;
  double totalCpu = 0;
  double worstDrift = 0;
  for (std::size_t i = 1; i < s.size(); ++i) {
    const double wall = std::chrono::duration<double, std::milli>(s[i].at - s[i - 1].at).count();
    const long long w = s[i].wakeups - s[i - 1].wakeups;
    const long long lights = s[i].lightChanges - s[i - 1].lightChanges;
    const bool knownSwitches = s[i].usage.voluntarySwitches >= 0;
    const long long sw = s[i].usage.voluntarySwitches - s[i - 1].usage.voluntarySwitches;
    const double cpu = Us(s[i].usage.cpu - s[i - 1].usage.cpu);
    wakeups.push_back(w);
    lightChanges.push_back(lights);
    if (knownSwitches) {
      switches.push_back(sw);
    }
    cpus.push_back(cpu);
    totalCpu += cpu;
    worstDrift = std::max(worstDrift, wall - Ms(shape.length));
    std::printf("%6zu %10.2f %9lld %14lld %12s %10.0f\n", i, wall, w, lights,
                knownSwitches ? std::to_string(sw).c_str() : "-", cpu);
  }
  const double n = static_cast<double>(s.size() - 1);
  const double period =
      std::chrono::duration<double, std::milli>(s.back().at - s.front().at).count() / n;
  const long long minWakeups = *std::min_element(wakeups.begin(), wakeups.end());
  const long long maxWakeups = *std::max_element(wakeups.begin(), wakeups.end());
  const char* verdict = maxWakeups > shape.waits   ? "MORE than one per wait"
                        : minWakeups < shape.waits ? "fewer than the waits (a late wake-up)"
                                                   : "one per wait";
  std::printf("wake-ups per cycle: median %lld, min %lld, max %lld, for %d waits: %s\n",
              Median(wakeups), minWakeups, maxWakeups, shape.waits, verdict);
  std::printf(
      "eye-light changes per cycle: median %lld, min %lld, max %lld, for %d flashes "
      "(lit, then dark) and the final hide\n",
      Median(lightChanges), *std::min_element(lightChanges.begin(), lightChanges.end()),
      *std::max_element(lightChanges.begin(), lightChanges.end()), shape.flashes);
  if (!switches.empty()) {
    std::printf("voluntary context switches per cycle: median %lld\n", Median(switches));
  }
  const double medianCpu = Median(cpus);
  // No figure for full scale: a longer sleep makes each wake-up dearer (colder caches, deeper
  // idle states), so the cost of a cycle grows with its length. Run at a larger --scale to see it.
  std::printf("CPU per cycle: median %.0f us, mean %.0f us; %.3f %% of one core at this scale\n",
              medianCpu, totalCpu / n,
              medianCpu / static_cast<double>(shape.length.count()) * 100.0);
  std::printf("period: mean %.3f ms for %.3f ms nominal; longest cycle %.3f ms over\n", period,
              Ms(shape.length), worstDrift);
  Baseline(timing, std::min(cycles, 3));
  return 0;
}
