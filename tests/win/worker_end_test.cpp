// The main window's two error paths, with the real worker on a virtual clock: a worker that cannot
// be created, and one that ends after an error, whenever its end notice arrives.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "forms/Unit1.h"
#include "forms/opciones.h"
#include "tests/engine/virtual_clock.h"
#include "tests/win/main_window_fixture.h"
#include "tests/win/support.h"
#include "ui/dpi.h"

namespace {

using namespace std::chrono_literals;
using tizmo_test::MainWindowTest;
using tizmo_test::Pump;

TEST_F(MainWindowTest, AnEndNoticeWhileTheWorkerIsAliveChangesNothing) {
  // Only the worker's own end counts, whatever the queue says.
  TFDaruzar& f = Open();
  Click(f.Button1);
  const engine::WindowMessage end = engine::EncodeWorkerEnded();
  ASSERT_TRUE(::PostMessageW(f.Handle(), end.message, end.wParam, end.lParam));
  Pump();
  ExpectState(true);
  ASSERT_TRUE(HasWorker());
  Advance(70s);
  EXPECT_EQ(seen_->KeyCount(), 4u);  // the same worker goes on with its cycle
  EXPECT_EQ(created_, 1);
}

TEST_F(MainWindowTest, AWorkerThatCannotBeCreatedIsReportedAndTriedAgainByActivar) {
  failCreation_ = true;
  TFDaruzar& f = Open();
  ASSERT_EQ(boxes_.Shown().size(), 1u);
  const tizmo_test::Box& box = boxes_.Shown()[0];
  EXPECT_EQ(box.owner, f.Handle());
  EXPECT_EQ(box.text, L"Error al crear el thread");
  EXPECT_EQ(box.caption, L"Error");
  EXPECT_EQ(box.type, static_cast<UINT>(MB_ICONERROR));
  ExpectState(false);  // the window opens as usual

  Click(f.Button1);  // tries again, fails again, stays inactive
  EXPECT_EQ(created_, 2);
  EXPECT_EQ(boxes_.Shown().size(), 2u);
  ExpectState(false);
  EXPECT_FALSE(HasWorker());

  failCreation_ = false;
  Click(f.Button1);
  EXPECT_EQ(created_, 3);
  ExpectState(true);
  EXPECT_EQ(seen_->KeyCount(), 2u);
  EXPECT_EQ(boxes_.Shown().size(), 2u);
}

TEST_F(MainWindowTest, AWorkerErrorShowsInactiveAndActivarStartsAFreshWorker) {
  TFDaruzar& f = Open();
  seen_->failNextKey = true;
  Click(f.Button1);
  Deliver();  // the worker reported the error and ended; its end notice reached the window
  EXPECT_EQ(seen_->reports, 1);
  EXPECT_FALSE(Running());
  EXPECT_FALSE(HasWorker());
  ExpectState(false);

  Click(f.Button1);
  EXPECT_EQ(created_, 2);
  ExpectState(true);
  EXPECT_TRUE(Running());
  EXPECT_EQ(seen_->KeyCount(), 2u);
  EXPECT_EQ(seen_->reports, 1);
}

// The window may handle the worker's end notice while the worker is still in the call that posted
// it (its thread preempted right after the post): the window must still go inactive, since that
// notice is the only one it gets. The stall is far longer than the window takes to handle a post.
TEST_F(MainWindowTest, AnEndNoticeHandledWhileTheWorkerStallsAfterPostingItShowsInactive) {
  TFDaruzar& f = Open();
  seen_->afterEndPosted = [] { ::Sleep(300); };
  seen_->failNextKey = true;
  ::SendMessageW(f.Button1.Handle(), BM_CLICK, 0, 0);  // the worker runs at once and fails

  MSG msg{};
  const auto until = std::chrono::steady_clock::now() + 10s;
  while (!::PeekMessageW(&msg, mailbox_.Handle(), ids::kWorkerEndedMessage,
                         ids::kWorkerEndedMessage, PM_REMOVE)) {
    ASSERT_LT(std::chrono::steady_clock::now(), until) << "no end notice was posted";
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_POSTMESSAGE);
  }
  ::DispatchMessageW(&msg);  // at once, while the worker stalls
  Deliver();

  EXPECT_EQ(seen_->reports, 1);
  ExpectState(false);
  EXPECT_FALSE(HasWorker());
  EXPECT_FALSE(Running());
}

TEST_F(MainWindowTest, AnEndNoticeThatArrivesAfterAFreshStartIsIgnored) {
  TFDaruzar& f = Open();
  seen_->failNextKey = true;
  Click(f.Button1);
  Settle();               // the worker has ended; its notice is still queued
  Estado().Desactivar();  // as the schedule check may do before the queue is handled
  Estado().Activar();     // a fresh worker
  Pump();                 // now the stale notice arrives
  ExpectState(true);
  EXPECT_TRUE(HasWorker());
  EXPECT_TRUE(Running());
  EXPECT_EQ(created_, 2);
}

}  // namespace
