// A platform call that throws ends the worker: one report, the run flag cleared, the owner told.
#include <future>
#include <new>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include "worker_test_support.h"

namespace engine::testing {
namespace {

struct NotAStdException {};

struct ErrorCase {
  const char* name;
  int failingCall;  // index of the InjectKey/ShowEyeLights call that throws; 43 calls a cycle
  void (*thrower)();
};
void PrintTo(const ErrorCase& c, std::ostream* os) {
  *os << c.name;
}

const ErrorCase kErrorCases[] = {
    {"key down fails", 0, [] { throw std::runtime_error("no input"); }},
    {"key up fails", 1, [] { throw 5; }},
    {"a light fails in the signal", 6,
     [] { throw std::system_error(std::make_error_code(std::errc::invalid_argument)); }},
    {"the last hide of the cycle fails", 42, [] { throw NotAStdException{}; }},
    {"the second cycle fails at once", 43, [] { throw std::bad_alloc(); }},
};

class ErrorTest : public WorkerTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(ErrorTest, ReportsOnceClearsTheFlagAndEnds) {
  const ErrorCase& c = GetParam();
  platform->FailCall(c.failingCall, c.thrower);
  Create();
  Unfreeze();
  RunTo(4 * kCycle);

  std::vector<Event> expected = Timeline(Ms{0}, 4 * kCycle);
  ASSERT_GT(expected.size(), static_cast<std::size_t>(c.failingCall));
  expected.resize(static_cast<std::size_t>(c.failingCall) + 1);
  const Ms failedAt = expected.back().at;
  // The report comes while the flag is still set; the flag is clear when the owner is told.
  expected.push_back({.kind = Event::Kind::Report, .at = failedAt, .running = true});
  expected.push_back({.kind = Event::Kind::Ended, .at = failedAt, .running = false});
  EXPECT_EQ(ToStrings(Calls()), ToStrings(expected));
  EXPECT_FALSE(running);
  EXPECT_FALSE(worker->Alive());
  EXPECT_TRUE(clock.HasEnded());
  EXPECT_TRUE(worker->WaitForEnd(std::chrono::seconds{10}));

  // Unfreezing again, as the main window may, brings nothing back.
  Freeze();
  Unfreeze();
  RunTo(8 * kCycle);
  EXPECT_EQ(ToStrings(Calls()), ToStrings(expected));
}

// The owner may handle the end notice on its own thread while the worker is still inside the call
// that gave it, or while the worker stalls right after it (the window's message loop runs whenever
// it likes). Either way the worker must already answer that it is gone, or the owner drops the
// only notice and goes on showing a program that nothing keeps awake.
class EndNoticeTest : public WorkerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(EndNoticeTest, TheOwnerToldOfTheEndFindsTheWorkerGone) {
  const bool workerStalls = GetParam();
  std::promise<bool> answer;
  std::shared_future<bool> answered = answer.get_future().share();
  std::thread owner;
  platform->FailCall(0, [] { throw std::runtime_error("no input"); });
  platform->OnEnded([&] {
    owner = std::thread([&] { answer.set_value(worker->Alive()); });
    if (workerStalls) {
      answered.wait();  // the notice is out; the worker gets no further until it was handled
    } else {
      owner.join();  // handled at once, inside the call that gave it
    }
  });
  Create();
  Unfreeze();
  ASSERT_EQ(answered.wait_for(std::chrono::seconds{60}), std::future_status::ready);
  if (owner.joinable()) owner.join();
  EXPECT_FALSE(answered.get()) << "the owner heard that the worker is alive";
  EXPECT_TRUE(worker->WaitForEnd(std::chrono::seconds{10}));
}

INSTANTIATE_TEST_SUITE_P(Owners, EndNoticeTest, ::testing::Bool(), [](const auto& info) {
  return std::string(info.param ? "WorkerStallsAfterTheNotice" : "HandledAtOnce");
});

INSTANTIATE_TEST_SUITE_P(Calls, ErrorTest, ::testing::ValuesIn(kErrorCases),
                         [](const auto& info) { return CaseName(info.param.name); });

// Holds ReportError until the test lets it go, as a message box does until the user answers.
struct HeldReport {
  std::promise<void> started;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  std::atomic<bool> returned{false};

  void Hold(RecordingPlatform& platform) {
    platform.OnReport([this] {
      started.set_value();
      released.wait();
      returned = true;
    });
  }
};

TEST_F(WorkerTest, StopDuringTheReportLeavesTheOwnerUntold) {
  HeldReport report;
  report.Hold(*platform);
  platform->FailCall(0, [] { throw std::runtime_error("no input"); });
  Create();
  worker->Unfreeze();  // not settled: the worker will be held in the report, not blocked
  ASSERT_EQ(report.started.get_future().wait_for(std::chrono::seconds{60}),
            std::future_status::ready);

  EXPECT_TRUE(worker->Alive()) << "alive while its report is up";
  worker->Stop();  // must not wait for the user
  EXPECT_FALSE(worker->Alive());
  EXPECT_FALSE(report.returned);
  EXPECT_FALSE(running);
  report.release.set_value();
  clock.Settle();
  EXPECT_TRUE(worker->WaitForEnd(std::chrono::seconds{10}));
  EXPECT_EQ(ToStrings(Calls()), (std::vector<std::string>{"0 key vk=7E scan=45 flags=1",
                                                          "0 report error (run flag 1)"}));
}

TEST_F(WorkerTest, DestroyedDuringTheReportLetsTheThreadFinishAlone) {
  HeldReport report;
  std::promise<std::vector<Event>> lastLog;
  auto held = std::shared_ptr<RecordingPlatform>(new RecordingPlatform(clock, running),
                                                 [&lastLog](RecordingPlatform* p) {
                                                   lastLog.set_value(p->Log());
                                                   delete p;
                                                 });
  report.Hold(*held);
  held->FailCall(0, [] { throw std::runtime_error("no input"); });
  worker.emplace(running, held, clock);
  held.reset();  // the worker now holds the only reference
  worker->Unfreeze();
  ASSERT_EQ(report.started.get_future().wait_for(std::chrono::seconds{60}),
            std::future_status::ready);

  worker.reset();  // returns although the report is still up
  EXPECT_FALSE(report.returned);
  EXPECT_FALSE(running);
  report.release.set_value();

  // The thread ends on its own and frees what it shared: the platform goes with it.
  auto log = lastLog.get_future();
  ASSERT_EQ(log.wait_for(std::chrono::seconds{60}), std::future_status::ready);
  EXPECT_TRUE(report.returned);
  EXPECT_EQ(
      ToStrings(PlatformCalls(log.get())),
      (std::vector<std::string>{"0 key vk=7E scan=45 flags=1", "0 report error (run flag 1)"}));
}

}  // namespace
}  // namespace engine::testing
