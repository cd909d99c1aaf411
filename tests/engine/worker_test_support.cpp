/*
 * Records what a worker does under virtual time and works out separately what it should have done,
 * so tests can compare the two as text. RecordingPlatform appends calls and test marks to one
 * mutex-guarded log, then runs any action planted for that call. CycleSteps feeds Model, from
 * which Timeline derives the undisturbed run that Shifted can delay. Create, Unfreeze, Freeze and
 * Stop settle the clock before returning, so the worker has reacted before a test reads the log.
 */
#include "worker_test_support.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <string_view>
#include <utility>

namespace engine::testing {

Event KeyDown() {
  return {.kind = Event::Kind::Key, .vk = 0x7E, .scan = 0x45, .flags = 0x1};
}
Event KeyUp() {
  return {.kind = Event::Kind::Key, .vk = 0x7E, .scan = 0x45, .flags = 0x3};
}
Event Lights(EyeLights lights) {
  return {.kind = Event::Kind::Light, .lights = lights};
}

std::string ToString(const Event& e) {
  char text[80];
  const long long at = static_cast<long long>(e.at.count());
  switch (e.kind) {
    case Event::Kind::Key:
      std::snprintf(text, sizeof text, "%lld key vk=%02X scan=%02X flags=%X", at, e.vk, e.scan,
                    static_cast<unsigned>(e.flags));
      break;
    case Event::Kind::Light:
      std::snprintf(text, sizeof text, "%lld left %s right %s", at, e.lights.left ? "on" : "off",
                    e.lights.right ? "on" : "off");
      break;
    case Event::Kind::Report:
      std::snprintf(text, sizeof text, "%lld report error (run flag %d)", at, e.running);
      break;
    case Event::Kind::Ended:
      std::snprintf(text, sizeof text, "%lld worker ended (run flag %d)", at, e.running);
      break;
    case Event::Kind::Freeze:
      std::snprintf(text, sizeof text, "%lld [freeze]", at);
      break;
    case Event::Kind::Unfreeze:
      std::snprintf(text, sizeof text, "%lld [unfreeze]", at);
      break;
    case Event::Kind::Stop:
      std::snprintf(text, sizeof text, "%lld [stop]", at);
      break;
  }
  return text;
}

std::vector<std::string> ToStrings(const std::vector<Event>& events) {
  std::vector<std::string> out;
  out.reserve(events.size());
  for (const Event& e : events) {
    out.push_back(ToString(e));
  }
  return out;
}

std::vector<Event> PlatformCalls(const std::vector<Event>& log) {
  std::vector<Event> out;
  for (const Event& e : log) {
    if (e.IsPlatformCall()) {
      out.push_back(e);
    }
  }
  return out;
}

// GoogleTest accepts no spaces or punctuation in these names, so both are dropped and the next
// character is capitalised: "in the 4 s wait" gives "InThe4SWait". Texts that differ only in
// punctuation would collide.
std::string CaseName(std::string_view text) {
  std::string name;
  bool upper = true;
  for (const char ch : text) {
    if (std::isalnum(static_cast<unsigned char>(ch))) {
      name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(ch))) : ch;
      upper = false;
    } else {
      upper = true;
    }
  }
  return name;
}

void RecordingPlatform::Record(Event e) {
  e.at = clock_.Elapsed();
  std::lock_guard lock(mutex_);
  log_.push_back(e);
}

// Logs first, so a call that throws still shows in the log. The thrower runs outside the mutex
// because it may wait for another thread.
void RecordingPlatform::Call(Event e) {
  Record(e);
  std::function<void()> thrower;
  {
    std::lock_guard lock(mutex_);
    // Counts key and light calls since the platform was created, not since FailCall; the initial
    // -1 never matches.
    if (calls_++ == failIndex_) {
      thrower = thrower_;
    }
  }
  if (thrower) {
    thrower();
  }
}

void RecordingPlatform::InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  Call({.kind = Event::Kind::Key, .vk = vk, .scan = scan, .flags = flags});
}

void RecordingPlatform::ShowEyeLights(EyeLights lights) {
  Call(Lights(lights));
}

void RecordingPlatform::ReportError() {
  Record({.kind = Event::Kind::Report, .running = running_.load()});
  // Copied out so that the mutex is free while the action runs: a test may hold the report open
  // for long.
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    action = onReport_;
  }
  if (action) {
    action();
  }
}

void RecordingPlatform::WorkerEnded() {
  Record({.kind = Event::Kind::Ended, .running = running_.load()});
  std::function<void()> action;
  {
    std::lock_guard lock(mutex_);
    action = onEnded_;
  }
  if (action) {
    action();
  }
}

void RecordingPlatform::Mark(Event::Kind kind) {
  Record({.kind = kind});
}

void RecordingPlatform::FailCall(int index, std::function<void()> thrower) {
  std::lock_guard lock(mutex_);
  failIndex_ = index;
  thrower_ = std::move(thrower);
}

void RecordingPlatform::OnReport(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  onReport_ = std::move(action);
}

void RecordingPlatform::OnEnded(std::function<void()> action) {
  std::lock_guard lock(mutex_);
  onEnded_ = std::move(action);
}

std::vector<Event> RecordingPlatform::Log() const {
  std::lock_guard lock(mutex_);
  return log_;
}

const std::vector<Step>& CycleSteps() {
  static const std::vector<Step> steps = [] {
    constexpr std::string_view kDespierta[] = {"-..", ".",   "...", ".--.", "..",
                                               ".",   ".-.", "-",   ".-"};
    // Both lights change together, in one call.
    const Event on = Lights({.left = true, .right = true});
    const Event off = Lights({.left = false, .right = false});
    std::vector<Step> cycle{{{KeyDown(), KeyUp()}, Ms{4000}}};
    bool first = true;
    for (const std::string_view letter : kDespierta) {
      if (!first) {
        // A step of its own, not a longer dark: a freeze that outlasts the dark before it delays
        // this step, and the gap then still runs its full 1200 ms.
        cycle.push_back({{}, Ms{1200}});  // the gap between letters
      }
      first = false;
      for (const char symbol : letter) {
        cycle.push_back({{on}, Ms{symbol == '.' ? 1200 : 2400}});
        cycle.push_back({{off}, Ms{1200}});
      }
    }
    // No wait here, so the next keys fall due at the same instant: 4000 + 31200 lit + 24000 dark +
    // 9600 in gaps = 68800, which is kCycle.
    cycle.push_back({{off}, Ms{0}});
    return cycle;
  }();
  return steps;
}

std::vector<Event> Model(const std::vector<FrozenInterval>& frozen, std::optional<Ms> stop,
                         Ms end) {
  const Ms last = stop ? std::min(*stop, end) : end;
  std::vector<Event> out;
  Ms due{0};
  for (;;) {
    for (const Step& step : CycleSteps()) {
      Ms at = due;
      for (const FrozenInterval& f : frozen) {
        // Strict on the left: a step due at the very moment of a freeze has already happened. With
        // a freeze from 5000 to 9000, the step due at 6400 moves to 9000 and the next is due at
        // 10200 instead of 7600.
        if (f.from < due && due <= f.to) {
          at = f.to;
        }
      }
      // The only way out of the loop. An endless freeze returns here, before a wait is added to
      // Ms::max() and overflows.
      if (at > last) {
        return out;
      }
      for (Event e : step.calls) {
        e.at = at;
        out.push_back(e);
      }
      due = at + step.wait;
    }
  }
}

std::vector<Event> Timeline(Ms start, Ms end) {
  // The freeze starts at -1 so that the first step, due at 0, lies strictly inside it and moves to
  // `start`.
  return Model({{Ms{-1}, start}}, {}, end);
}

std::vector<Event> Shifted(std::vector<Event> events, Ms after, Ms shift, Ms end) {
  std::vector<Event> out;
  for (Event& e : events) {
    // An event exactly at `after` stays put. With `after` 5000 and `shift` 2600, 6400 becomes
    // 9000.
    if (e.at > after) {
      e.at += shift;
    }
    if (e.at <= end) {
      out.push_back(e);
    }
  }
  return out;
}

void WorkerTest::TearDown() {
  if (worker) StopWorkerOrEndRun(*worker);
}

void WorkerTest::Create() {
  worker.emplace(running, platform, clock);
  clock.Settle();
}

void WorkerTest::Unfreeze() {
  // Marked first: the worker may run as soon as it is unfrozen.
  platform->Mark(Event::Kind::Unfreeze);
  worker->Unfreeze();
  clock.Settle();
}

void WorkerTest::Freeze() {
  worker->Freeze();
  // Marked last, unlike in Unfreeze: a call that slips in before the freeze takes hold must not be
  // logged as made while frozen.
  platform->Mark(Event::Kind::Freeze);
  clock.Settle();
}

void WorkerTest::Stop() {
  platform->Mark(Event::Kind::Stop);
  worker->Stop();
  clock.Settle();
}

void WorkerTest::RunTo(Ms t) {
  clock.AdvanceTo(VirtualClock::kStart + t);
}

}  // namespace engine::testing
