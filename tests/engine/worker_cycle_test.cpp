// The cycle of an undisturbed worker: its exact calls, their times, its period and its wake-ups.
#include "worker_test_support.h"

namespace engine::testing {
namespace {

using CycleTest = WorkerTest;

TEST_F(CycleTest, StartsFrozenAndDoesNothingUntilUnfrozen) {
  Create();
  RunTo(Ms{600000});
  EXPECT_TRUE(Calls().empty());
  EXPECT_EQ(clock.PendingDeadline(), std::nullopt) << "a frozen worker waits for no deadline";
}

TEST_F(CycleTest, OneWholeCycleHasItsExactTimeline) {
  Create();
  Unfreeze();
  // At once: F15 down, then up, nothing else.
  EXPECT_EQ(ToStrings(Calls()), (std::vector<std::string>{"0 key vk=7E scan=45 flags=1",
                                                          "0 key vk=7E scan=45 flags=3"}));
  // The first light comes on after 4 s, with the long flash of the D.
  RunTo(Ms{3999});
  EXPECT_EQ(Calls().size(), 2u);
  RunTo(Ms{4000});
  EXPECT_EQ(ToStrings(Calls()).back(), "4000 left on right on");

  RunTo(kCycle);
  EXPECT_EQ(ToStrings(Calls()), ToStrings(Timeline(Ms{0}, kCycle)));
  // The whole signal is 20 flashes, each lit and then dark, plus the final hide: one call per
  // change, with both lights in it.
  int lightCalls = 0;
  for (const Event& e : Calls()) {
    lightCalls += e.kind == Event::Kind::Light;
  }
  EXPECT_EQ(lightCalls, 41);
  // The next cycle's keys come at 68.8 s, right after that final hide.
  const std::vector<std::string> calls = ToStrings(Calls());
  ASSERT_GE(calls.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(calls.end() - 3, calls.end()),
            (std::vector<std::string>{"68800 left off right off", "68800 key vk=7E scan=45 flags=1",
                                      "68800 key vk=7E scan=45 flags=3"}));
}

TEST_F(CycleTest, PeriodStaysExactOverManyCyclesWithOneWakeupPerWait) {
  Create();
  RunTo(Ms{1234});
  Unfreeze();
  RunTo(Ms{1234} + kCycle);
  const int wakeupsBefore = clock.Wakeups();
  constexpr int kCycles = 20;
  RunTo(Ms{1234} + kCycle * (kCycles + 1));
  // 49 waits a cycle: 4 s after the keys, lit and dark for 20 flashes, 8 gaps between letters.
  EXPECT_EQ(clock.Wakeups() - wakeupsBefore, 49 * kCycles);

  std::vector<Ms> keyDowns;
  for (const Event& e : Calls()) {
    if (e.kind == Event::Kind::Key && e.flags == 0x1) {
      keyDowns.push_back(e.at);
    }
  }
  ASSERT_EQ(keyDowns.size(), static_cast<std::size_t>(kCycles + 2));
  for (std::size_t i = 0; i < keyDowns.size(); ++i) {
    EXPECT_EQ(keyDowns[i], Ms{1234} + kCycle * static_cast<int>(i)) << "cycle " << i;
  }
  EXPECT_EQ(ToStrings(Calls()), ToStrings(Timeline(Ms{1234}, Now())));
}

TEST_F(CycleTest, ClearedRunFlagEndsTheWorkerWhenTheCycleEnds) {
  // The program may clear the flag without Stop(): the worker finishes its cycle, then ends
  // without another key event and without reporting anything.
  Create();
  Unfreeze();
  RunTo(Ms{30000});
  running = false;
  EXPECT_TRUE(worker->Alive()) << "until the cycle ends";
  RunTo(Ms{200000});
  EXPECT_FALSE(worker->Alive());
  std::vector<std::string> expected = ToStrings(Timeline(Ms{0}, kCycle - Ms{1}));
  expected.push_back("68800 left off right off");
  EXPECT_EQ(ToStrings(Calls()), expected);
  EXPECT_TRUE(clock.HasEnded());
  EXPECT_TRUE(worker->WaitForEnd(std::chrono::seconds{10}));
}

}  // namespace
}  // namespace engine::testing
