// Freezing, unfreezing and stopping the worker at each kind of point in its cycle.
//
// The undisturbed cycle from 0: keys at 0; the D's long flash 4000-6400, dark to 7600; its dots
// 7600-8800 and 10000-11200; dark to 12400, then the gap between letters to 13600; the E's dot at
// 13600; ... the A's dash ends at 67600 and its dark gap at 68800, where the next cycle starts.
#include <chrono>
#include <future>
#include <optional>
#include <thread>

#include "worker_test_support.h"

namespace engine::testing {
namespace {

struct FreezeCase {
  const char* name;
  Ms freezeAt;  // Ms{-1}: frozen from creation, never unfrozen at 0
  Ms unfreezeAt;
  Ms shift;  // how much later everything after the freeze happens
};
void PrintTo(const FreezeCase& c, std::ostream* os) {
  *os << c.name;
}

const FreezeCase kFreezeCases[] = {
    {"in the 4 s wait, back before its end", Ms{1000}, Ms{3000}, Ms{0}},
    {"in the 4 s wait, back after its end", Ms{1000}, Ms{5000}, Ms{1000}},
    {"in a long flash, back before its end", Ms{5000}, Ms{6000}, Ms{0}},
    {"in a long flash, back after its end", Ms{5000}, Ms{9000}, Ms{2600}},
    {"in a short flash, back after its end", Ms{8000}, Ms{9500}, Ms{700}},
    {"in the dark after a flash, back after its end", Ms{6500}, Ms{8000}, Ms{400}},
    {"in a gap between letters, back before its end", Ms{12500}, Ms{13000}, Ms{0}},
    {"in a gap between letters, back after its end", Ms{12500}, Ms{14000}, Ms{400}},
    {"until exactly the deadline", Ms{5000}, Ms{6400}, Ms{0}},
    {"and back at the same instant", Ms{5000}, Ms{5000}, Ms{0}},
    {"across the end of a cycle", Ms{68000}, Ms{70000}, Ms{1200}},
    {"for longer than a whole cycle", Ms{5000}, Ms{200000}, Ms{193600}},
    {"before the first cycle", Ms{-1}, Ms{30000}, Ms{30000}},
};

class FreezeTest : public WorkerTest, public ::testing::WithParamInterface<FreezeCase> {};

TEST_P(FreezeTest, GoesOnWhereItStoppedAgainstItsDeadlines) {
  const FreezeCase& c = GetParam();
  Create();
  if (c.freezeAt >= Ms{0}) {
    Unfreeze();
    RunTo(c.freezeAt);
    Freeze();
  }
  RunTo(c.unfreezeAt);
  Unfreeze();
  const Ms end = c.unfreezeAt + 2 * kCycle;
  RunTo(end);

  for (const Event& e : Calls()) {
    EXPECT_FALSE(e.at > c.freezeAt && e.at < c.unfreezeAt) << "while frozen: " << ToString(e);
  }
  EXPECT_EQ(ToStrings(Calls()), ToStrings(Shifted(Timeline(Ms{0}, end), c.freezeAt, c.shift, end)));
}

INSTANTIATE_TEST_SUITE_P(Points, FreezeTest, ::testing::ValuesIn(kFreezeCases),
                         [](const auto& info) { return CaseName(info.param.name); });

struct StopCase {
  const char* name;
  std::optional<Ms> unfreezeAt;  // nullopt: never unfrozen
  std::optional<Ms> freezeAt;
  Ms stopAt;
};
void PrintTo(const StopCase& c, std::ostream* os) {
  *os << c.name;
}

const StopCase kStopCases[] = {
    {"frozen before the first cycle", std::nullopt, std::nullopt, Ms{5000}},
    {"right after the keys", Ms{0}, std::nullopt, Ms{0}},
    {"in the 4 s wait", Ms{0}, std::nullopt, Ms{2000}},
    {"in a flash, lights on", Ms{0}, std::nullopt, Ms{5000}},
    {"in the dark after a flash", Ms{0}, std::nullopt, Ms{7000}},
    {"in a gap between letters", Ms{0}, std::nullopt, Ms{12500}},
    {"late in the signal", Ms{0}, std::nullopt, Ms{60000}},
    {"just after a new cycle's keys", Ms{0}, std::nullopt, kCycle},
    {"frozen in the 4 s wait", Ms{0}, Ms{1000}, Ms{2000}},
    {"frozen in a flash", Ms{0}, Ms{5000}, Ms{5500}},
    {"frozen past a deadline", Ms{0}, Ms{5000}, Ms{9000}},
};

class StopTest : public WorkerTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(StopTest, EndsAtOnceAndCallsNothingMore) {
  const StopCase& c = GetParam();
  Create();
  if (c.unfreezeAt) {
    RunTo(*c.unfreezeAt);
    Unfreeze();
  }
  if (c.freezeAt) {
    RunTo(*c.freezeAt);
    Freeze();
  }
  RunTo(c.stopAt);
  EXPECT_FALSE(worker->WaitForEnd(Ms{0}));
  EXPECT_TRUE(worker->Alive());  // frozen or not
  Stop();
  EXPECT_FALSE(worker->Alive());

  // The worker ended without any virtual time passing: its wait was cut short.
  EXPECT_TRUE(clock.HasEnded());
  EXPECT_EQ(Now(), c.stopAt);
  EXPECT_TRUE(worker->WaitForEnd(std::chrono::seconds{10}));
  EXPECT_FALSE(running);

  const Ms lastCall = !c.unfreezeAt ? Ms{-1} : c.freezeAt ? *c.freezeAt : c.stopAt;
  const std::vector<std::string> expected =
      c.unfreezeAt ? ToStrings(Timeline(*c.unfreezeAt, lastCall)) : std::vector<std::string>{};
  EXPECT_EQ(ToStrings(Calls()), expected);
  RunTo(c.stopAt + 3 * kCycle);
  EXPECT_EQ(ToStrings(Calls()), expected) << "a call after the stop";
}

INSTANTIATE_TEST_SUITE_P(Points, StopTest, ::testing::ValuesIn(kStopCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// The window asks on every eye-light change whether its worker is alive, and the worker is then
// still busy with the call that posted the change. The answer must not wait for the worker.
TEST_F(WorkerTest, AliveAnswersWhileTheWorkerIsInAPlatformCall) {
  Create();
  Unfreeze();
  std::promise<bool> answer;
  std::thread asker;
  std::future_status status = std::future_status::deferred;
  // Calls 0 and 1 are the keys; 2 is the first "both lights on", at 4000.
  platform->FailCall(2, [&] {
    std::future<bool> answered = answer.get_future();
    asker = std::thread([&] { answer.set_value(worker->Alive()); });
    status = answered.wait_for(std::chrono::seconds{5});
    if (status == std::future_status::ready) {
      EXPECT_TRUE(answered.get());
    }
  });
  RunTo(Ms{4100});
  asker.join();  // a waiting asker gets its answer once the call has returned
  EXPECT_EQ(status, std::future_status::ready) << "Alive() waited for the worker";
}

}  // namespace
}  // namespace engine::testing
