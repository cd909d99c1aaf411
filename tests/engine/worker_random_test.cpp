// Many random freezes, unfreezes and stops, at random points of many cycles, checked against the
// model of when each step must happen.
#include <random>

#include "worker_test_support.h"

namespace engine::testing {
namespace {

constexpr int kOperations = 12000;
constexpr unsigned kSeed = 20240611;

struct Session {
  std::vector<Event> log;
  std::vector<FrozenInterval> frozen;
  Ms stoppedAt{0};
};

// One worker from creation to its stop, with random operations at random times.
Session RunSession(std::mt19937& rng, int& operations) {
  VirtualClock clock;
  std::atomic<bool> running{true};
  auto platform = std::make_shared<RecordingPlatform>(clock, running);
  Worker worker(running, platform, clock);
  clock.Settle();

  Session s;
  bool frozen = true;
  Ms frozenSince{-1};
  for (;;) {
    // Land on deadlines, just before them, or anywhere; now and then a long stretch.
    const int pick = std::uniform_int_distribution<>(0, 99)(rng);
    const auto pending = clock.PendingDeadline();
    if (pick < 15) {
      // Two operations at the same instant.
    } else if (pick < 40 && pending) {
      clock.AdvanceTo(*pending - Ms{pick < 28 ? 0 : 1});
    } else if (pick < 92) {
      clock.Advance(Ms{std::uniform_int_distribution<>(1, 5000)(rng)});
    } else {
      clock.Advance(Ms{std::uniform_int_distribution<>(5000, 250000)(rng)});
    }
    const Ms now = clock.Elapsed();
    ++operations;

    if (std::uniform_int_distribution<>(0, 299)(rng) == 0) {
      platform->Mark(Event::Kind::Stop);
      worker.Stop();
      clock.Settle();
      EXPECT_TRUE(clock.HasEnded()) << "still running after its stop at " << now.count();
      EXPECT_TRUE(worker.WaitForEnd(std::chrono::seconds{10}));
      if (frozen) {
        s.frozen.push_back({frozenSince, Ms::max()});
      }
      s.stoppedAt = now;
      clock.Advance(Ms{3 * kCycle});  // nothing may happen after a stop
      s.log = platform->Log();
      return s;
    }
    if (frozen) {
      platform->Mark(Event::Kind::Unfreeze);
      worker.Unfreeze();
      clock.Settle();
      s.frozen.push_back({frozenSince, now});
    } else {
      worker.Freeze();
      platform->Mark(Event::Kind::Freeze);
      clock.Settle();
      frozenSince = now;
    }
    frozen = !frozen;
  }
}

TEST(RandomRun, FreezesUnfreezesAndStopsFollowTheModel) {
  std::mt19937 rng(kSeed);
  int operations = 0;
  int sessions = 0;
  int periodsChecked = 0;
  int keyPairs = 0;
  while (operations < kOperations) {
    const Session s = RunSession(rng, operations);
    ++sessions;
    SCOPED_TRACE(::testing::Message() << "session " << sessions << ", seed " << kSeed);

    // Exactly the calls, at exactly the times, that the model gives.
    ASSERT_EQ(ToStrings(PlatformCalls(s.log)),
              ToStrings(Model(s.frozen, s.stoppedAt, s.stoppedAt)));

    // The same, said as the rules it follows: no call while frozen or after the stop, keys in
    // down-up pairs, and an exact period whenever no freeze came between two key-downs.
    bool frozen = true;
    bool stopped = false;
    bool freezeSinceKeyDown = true;
    std::optional<Ms> lastKeyDown;
    for (std::size_t i = 0; i < s.log.size(); ++i) {
      const Event& e = s.log[i];
      switch (e.kind) {
        case Event::Kind::Freeze:
          frozen = true;
          freezeSinceKeyDown = true;
          break;
        case Event::Kind::Unfreeze:
          frozen = false;
          break;
        case Event::Kind::Stop:
          stopped = true;
          break;
        default:
          ASSERT_FALSE(frozen || stopped) << ToString(e);
          ASSERT_NE(e.kind, Event::Kind::Report) << ToString(e);
          ASSERT_NE(e.kind, Event::Kind::Ended) << ToString(e);
          if (e.kind == Event::Kind::Key && e.flags == 0x1) {
            ASSERT_LT(i + 1, s.log.size());
            Event up = KeyUp();
            up.at = e.at;
            ASSERT_EQ(ToString(s.log[i + 1]), ToString(up));
            ++keyPairs;
            if (lastKeyDown && !freezeSinceKeyDown) {
              ASSERT_EQ(e.at - *lastKeyDown, kCycle);
              ++periodsChecked;
            }
            lastKeyDown = e.at;
            freezeSinceKeyDown = false;
          }
      }
    }
  }
  EXPECT_GE(operations, kOperations);
  // The run is only worth something if it went through many sessions and whole cycles.
  EXPECT_GE(sessions, 10);
  EXPECT_GE(keyPairs, 500);
  EXPECT_GE(periodsChecked, 100);
}

}  // namespace
}  // namespace engine::testing
