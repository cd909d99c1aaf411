// The machine sleeps while the worker waits: the clock leaps past its deadline. The worker must not
// make up the missed time in a burst of cycles.
#include "worker_test_support.h"

namespace engine::testing {
namespace {

constexpr Ms kTwoHours{2 * 3600 * 1000};

struct JumpCase {
  const char* name;
  Ms jumpAt;
  bool frozen;  // the program was inactive (frozen since 1000) when the machine went to sleep
  Ms shift;     // how much later everything after the jump happens
};
void PrintTo(const JumpCase& c, std::ostream* os) {
  *os << c.name;
}

const JumpCase kJumpCases[] = {
    // The 4 s wait was due at 4000; the signal starts on waking and goes on from there.
    {"in the 4 s wait", Ms{2000}, false, Ms{2000} + kTwoHours - Ms{4000}},
    // The long flash was due to end at 6400.
    {"in a flash", Ms{5000}, false, Ms{5000} + kTwoHours - Ms{6400}},
    {"while frozen", Ms{3000}, true, Ms{3000} + kTwoHours - Ms{4000}},
};

class ClockJumpTest : public WorkerTest, public ::testing::WithParamInterface<JumpCase> {};

TEST_P(ClockJumpTest, GoesOnFromTheWakeUpWithoutABurst) {
  const JumpCase& c = GetParam();
  Create();
  Unfreeze();
  if (c.frozen) {
    RunTo(Ms{1000});
    Freeze();
  }
  RunTo(c.jumpAt);
  clock.Jump(kTwoHours);
  const Ms wokeAt = Now();
  if (c.frozen) {
    Unfreeze();
  }
  const Ms end = wokeAt + 3 * kCycle;
  RunTo(end);

  EXPECT_EQ(ToStrings(Calls()), ToStrings(Shifted(Timeline(Ms{0}, end), c.jumpAt, c.shift, end)));
  int keyDownsInFirstCycle = 0;
  for (const Event& e : Calls()) {
    keyDownsInFirstCycle +=
        e.kind == Event::Kind::Key && e.flags == 0x1 && e.at >= wokeAt && e.at < wokeAt + kCycle;
  }
  EXPECT_LE(keyDownsInFirstCycle, 1);
}

INSTANTIATE_TEST_SUITE_P(Sleeps, ClockJumpTest, ::testing::ValuesIn(kJumpCases),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST_F(WorkerTest, SlightlyLateWakeUpKeepsTheBeat) {
  // A wake-up 200 ms late (a busy machine) delays that one step; the waits after it still start
  // at the deadline, so the period does not drift.
  Create();
  Unfreeze();
  RunTo(Ms{6300});
  clock.Jump(Ms{300});  // the long flash was due to end at 6400
  RunTo(2 * kCycle);

  std::vector<Event> expected = Timeline(Ms{0}, 2 * kCycle);
  for (Event& e : expected) {
    if (e.at == Ms{6400}) {
      e.at = Ms{6600};
    }
  }
  EXPECT_EQ(ToStrings(Calls()), ToStrings(expected));
}

}  // namespace
}  // namespace engine::testing
