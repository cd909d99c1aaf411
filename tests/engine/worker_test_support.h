// What the engine tests share: a platform that records every call with its virtual time, the
// cycle as it should be played (written from the Morse code, not from the engine's table), a model
// of when the worker's steps happen around freezes and a stop, and a fixture that drives the real
// Worker under a VirtualClock.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/worker.h"
#include "virtual_clock.h"

namespace engine::testing {

struct Event {
  enum class Kind { Key, Light, Report, Ended, Freeze, Unfreeze, Stop };
  Kind kind = Kind::Key;
  Ms at{0};
  std::uint8_t vk = 0;
  std::uint8_t scan = 0;
  std::uint32_t flags = 0;
  EyeLights lights{};
  bool running = false;  // the run flag when ReportError or WorkerEnded was called

  bool IsPlatformCall() const { return kind <= Kind::Ended; }
};

Event KeyDown();
Event KeyUp();
Event Lights(EyeLights lights);

std::string ToString(const Event& e);
std::vector<std::string> ToStrings(const std::vector<Event>& events);
// Platform calls only, in order, without the test's own marks.
std::vector<Event> PlatformCalls(const std::vector<Event>& log);

class RecordingPlatform final : public Platform {
 public:
  RecordingPlatform(VirtualClock& clock, std::atomic<bool>& running)
      : clock_(clock), running_(running) {}

  void InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override;
  void ShowEyeLights(EyeLights lights) override;
  void ReportError() override;
  void WorkerEnded() override;

  // Puts one of the test's own actions (Freeze, Unfreeze, Stop) into the log at its place.
  void Mark(Event::Kind kind);
  // The InjectKey/ShowEyeLights call with this index (from 0) is recorded, then `thrower` runs.
  void FailCall(int index, std::function<void()> thrower);
  // Runs inside ReportError, after the call was recorded.
  void OnReport(std::function<void()> action);
  // Runs inside WorkerEnded, after the call was recorded: the owner told of the end.
  void OnEnded(std::function<void()> action);

  std::vector<Event> Log() const;

 private:
  void Record(Event e);
  void Call(Event e);

  VirtualClock& clock_;
  std::atomic<bool>& running_;
  mutable std::mutex mutex_;
  std::vector<Event> log_;
  int calls_ = 0;
  int failIndex_ = -1;
  std::function<void()> thrower_;
  std::function<void()> onReport_;
  std::function<void()> onEnded_;
};

// One step of the cycle: calls made together, then the wait before the next step.
struct Step {
  std::vector<Event> calls;
  Ms wait;
};
// One cycle: F15 down and up, 4 s dark, then DESPIERTA in Morse code (dot 1.2 s, dash 2.4 s lit,
// 1.2 s dark after each, another 1.2 s between letters), then both lights off once more.
const std::vector<Step>& CycleSteps();
inline constexpr Ms kCycle{68800};

// When the worker's calls should happen. The worker is created at 0, frozen; `frozen` holds the
// intervals [from, to] during which it is frozen (the first from creation to its first unfreeze; a
// `to` of Ms::max() is never unfrozen). A step due at t happens at t, unless a freeze made before t
// lasts until t or later: then it happens at the unfreeze, and the following waits start there.
// Nothing happens after `stop`, nor after `end`.
struct FrozenInterval {
  Ms from;
  Ms to;
};
std::vector<Event> Model(const std::vector<FrozenInterval>& frozen, std::optional<Ms> stop, Ms end);
// Unfrozen at `start` and left alone until `end`.
std::vector<Event> Timeline(Ms start, Ms end);
// `events` with every event after `after` moved `shift` later, and none past `end`.
std::vector<Event> Shifted(std::vector<Event> events, Ms after, Ms shift, Ms end);

// "in a long flash, back after its end" -> "InALongFlashBackAfterItsEnd", for a table's test names.
std::string CaseName(std::string_view text);

// Drives the real Worker under a VirtualClock; times are virtual milliseconds since creation.
class WorkerTest : public ::testing::Test {
 protected:
  void TearDown() override;
  void Create();
  void Unfreeze();
  void Freeze();
  void Stop();
  void RunTo(Ms t);
  Ms Now() { return clock.Elapsed(); }
  std::vector<Event> Calls() const { return PlatformCalls(platform->Log()); }

  VirtualClock clock;
  std::atomic<bool> running{true};
  std::shared_ptr<RecordingPlatform> platform = std::make_shared<RecordingPlatform>(clock, running);
  std::optional<Worker> worker;
};

}  // namespace engine::testing
