// The main window in this process with the real worker on a virtual clock, its keys and error
// report recorded: shared by the window's own tests and those of its schedule and help.
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cwchar>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "app/program.h"
#include "app/worker_mailbox.h"
#include "engine/keep_awake.h"
#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "forms/Unit1.h"
#include "settings/registry_schedule.h"
#include "shell/notify_icon.h"
#include "shell/tray.h"
#include "tests/engine/virtual_clock.h"
#include "tests/win/support.h"

namespace tizmo_test {

using engine::testing::VirtualClock;

// What the worker did, as seen by its platform.
struct Seen {
  std::mutex mutex;
  std::vector<std::uint32_t> keys;  // flags of each injected F15 event
  int reports = 0;
  bool failNextKey = false;
  bool failNextLights = false;
  // Runs on the worker thread right after its end notice was posted.
  std::function<void()> afterEndPosted;

  size_t KeyCount() {
    std::lock_guard lock(mutex);
    return keys.size();
  }
};

// The program's Win32 platform for the eye lights and the end notice (they really are posted to
// the window), with the keys and the error report recorded instead of sent or shown.
class TestPlatform final : public engine::Platform {
 public:
  TestPlatform(std::shared_ptr<engine::Platform> real, std::shared_ptr<Seen> seen)
      : real_(std::move(real)), seen_(std::move(seen)) {}

  void InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override {
    std::lock_guard lock(seen_->mutex);
    if (seen_->failNextKey) {
      seen_->failNextKey = false;
      throw std::runtime_error("keyboard input refused");
    }
    EXPECT_EQ(vk, 0x7E);
    EXPECT_EQ(scan, 0x45);
    seen_->keys.push_back(flags);
  }
  void ShowEyeLights(engine::EyeLights lights) override {
    {
      std::lock_guard lock(seen_->mutex);
      if (seen_->failNextLights) {
        seen_->failNextLights = false;
        throw std::runtime_error("eye lights refused");
      }
    }
    real_->ShowEyeLights(lights);
  }
  void ReportError() override {
    std::lock_guard lock(seen_->mutex);
    ++seen_->reports;
  }
  void WorkerEnded() override {
    real_->WorkerEnded();
    if (seen_->afterEndPosted) seen_->afterEndPosted();
  }

 private:
  std::shared_ptr<engine::Platform> real_;
  std::shared_ptr<Seen> seen_;
};

// Where the window tests keep the schedule: a key of their own, never the program's.
inline settings::RegistryPlace TestPlace() {
  return {HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo (window tests)"};
}

// Deletes the tests' key with all it holds; no key is fine.
inline void ForgetTestPlace() {
  const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, TestPlace().path.c_str());
  ASSERT_TRUE(status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) << status;
}

// The program made as its entry makes it (app/program.h), with the tests' parts in place of the
// real ones. It reads as its main window (`form_->Button1`, `*form_`); `reset()` ends it.
class ProgramUnderTest {
 public:
  explicit ProgramUnderTest(tizmo::WorkerMailbox& mailbox) : mailbox_(mailbox) {}

  TFDaruzar& Make(tizmo::Program::Parts parts) {
    program_.reset();  // one at a time, as in the program
    program_ = std::make_unique<tizmo::Program>(tizmo_test::App(), mailbox_, std::move(parts));
    return program_->Ventana();
  }
  void reset() { program_.reset(); }
  explicit operator bool() const noexcept { return program_ != nullptr; }
  TFDaruzar* operator->() const { return &program_->Ventana(); }
  TFDaruzar& operator*() const { return program_->Ventana(); }
  tizmo::Program& Parts() const { return *program_; }

 private:
  tizmo::WorkerMailbox& mailbox_;
  std::unique_ptr<tizmo::Program> program_;
};

// Public members: the tables of cases below set up states through them.
class MainWindowTest : public ::testing::Test {
 public:
  // Each test starts with nothing stored, as the program's first start.
  void SetUp() override { ForgetTestPlace(); }
  void TearDown() override {
    // A worker that would not end hangs the run: it ends here instead, saying why.
    if (form_ && HasWorker()) engine::testing::StopWorkerOrEndRun(*worker_);
    form_.reset();  // the worker has ended before its clock goes
    ForgetTestPlace();
  }

  // The program's worker factory: the real worker, each on a virtual clock of its own (a virtual
  // clock follows one worker for its whole life), with the test's platform, posting to the
  // mailbox as the program's does.
  engine::KeepAwake::WorkerFactory Workers() {
    return [this](std::atomic<bool>& running) -> std::unique_ptr<engine::Worker> {
      const HWND notify = mailbox_.Handle();
      ++created_;
      if (failCreation_) {
        throw std::system_error(ERROR_NOT_ENOUGH_MEMORY, std::system_category(), "CreateThread");
      }
      clocks_.push_back(std::make_unique<VirtualClock>());
      auto platform =
          std::make_shared<TestPlatform>(std::make_shared<engine::Win32Platform>(notify), seen_);
      auto worker = std::make_unique<engine::Worker>(running, platform, *clocks_.back());
      platform_ = platform;
      worker_ = worker.get();
      running_ = &running;
      return worker;
    };
  }

  // Where the window keeps its schedule: the tests' key, or `place_` when a test sets another.
  settings::RegistrySchedule Stored() const { return settings::RegistrySchedule(place_); }

  // A notification area that takes every icon and shows none. The real one's window comes and goes
  // with the icons, late and in its own time, over the screen's corner where the tests park the
  // pointer; the notification-area tests use the real one.
  static shell::Notifier QuietShell() {
    return [](DWORD, NOTIFYICONDATAW&) -> BOOL { return TRUE; };
  }

  TFDaruzar& Open() {
    form_.Make({.workers = Workers(), .schedule = Stored(), .notify = QuietShell()});
    form_->Show();
    // Its notification-area icon comes once it has been painted; the test begins after that.
    EXPECT_TRUE(PumpUntil([this] { return Bandeja().Shown(); }, std::chrono::seconds(5)));
    return *form_;
  }
  // The program's notification-area icon.
  shell::Tray& Bandeja() { return form_.Parts().Bandeja(); }
  // The program's keep-awake state.
  engine::KeepAwake& Estado() { return form_.Parts().Estado(); }
  // An order, as the program's ways in give it.
  void Order(const command::Orden& orden) { form_.Parts().Ejecutor().Ejecutar(orden); }
  // The state's once-a-second look at the clock, now.
  void Look() { Order({.accion = command::Accion::Mirar}); }

  // The newest worker is still kept by its window: the worker shares its platform, which goes
  // when the window lets the worker go.
  bool HasWorker() const { return !platform_.expired(); }
  // The run flag of the window's worker; only while the window's state exists.
  bool Running() const { return running_ && running_->load(); }

  // The clock of the newest worker.
  VirtualClock& Clock() {
    EXPECT_FALSE(clocks_.empty());
    return *clocks_.back();
  }
  // Lets the worker, if there is one, run what is due at the current virtual time.
  void Settle() {
    if (HasWorker()) Clock().Settle();
  }
  void Advance(std::chrono::milliseconds d) { Clock().Advance(d); }

  // The user's click on a button.
  void Click(ui::Button& button) {
    ASSERT_TRUE(::IsWindowEnabled(button.Handle()));
    ::SendMessageW(button.Handle(), BM_CLICK, 0, 0);
    Settle();
  }

  // The worker's posts reach the window.
  void Deliver() {
    Settle();
    Pump();
  }
  // Only the eye-light messages already queued reach the window; the rest wait.
  void DeliverLightsOnly() {
    MSG msg;
    while (::PeekMessageW(&msg, mailbox_.Handle(), ids::kEyeLightsMessage, ids::kEyeLightsMessage,
                          PM_REMOVE)) {
      ::DispatchMessageW(&msg);
    }
  }

  // Active, the caption says "Tizmo activo", or with the schedule in force the end of its window
  // (today's, or tomorrow's).
  void ExpectState(bool active) {
    TFDaruzar& f = *form_;
    std::wstring caption = active ? L"Tizmo activo" : L"Tizmo inactivo";
    if (active && Estado().HorarioVigente().habilitado && f.Panel1.Caption() != caption) {
      const int end = static_cast<int>(std::lround(Estado().HorarioVigente().hasta * 1440)) % 1440;
      wchar_t hour[8];
      std::swprintf(hour, std::size(hour), L"%02d:%02d", end / 60, end % 60);
      const std::wstring today = L"Tizmo activo hasta las " + std::wstring(hour);
      const std::wstring tomorrow = L"Tizmo activo hasta mañana a las " + std::wstring(hour);
      caption = f.Panel1.Caption() == tomorrow ? tomorrow : today;
    }
    EXPECT_EQ(f.Button1.Enabled(), !active);
    EXPECT_EQ(f.Button2.Enabled(), active);
    // What a screen reader or another program sees.
    EXPECT_EQ(::IsWindowEnabled(f.Button1.Handle()) != FALSE, !active);
    EXPECT_EQ(::IsWindowEnabled(f.Button2.Handle()) != FALSE, active);
    EXPECT_EQ(f.Panel1.Caption(), caption);
    EXPECT_EQ(WindowText(f.Panel1.Handle()), caption);
    if (!active) {
      EXPECT_FALSE(f.Image2.Visible());
      EXPECT_FALSE(f.Image3.Visible());
    }
  }

  std::vector<std::unique_ptr<VirtualClock>> clocks_;  // outlive the workers
  std::shared_ptr<Seen> seen_ = std::make_shared<Seen>();
  tizmo_test::MessageBoxes boxes_;
  int created_ = 0;
  bool failCreation_ = false;
  settings::RegistryPlace place_ = TestPlace();
  // Where the workers post: made before the program, and outliving it, as in the program.
  tizmo::WorkerMailbox mailbox_{tizmo_test::App()};
  ProgramUnderTest form_{mailbox_};

 private:
  std::weak_ptr<TestPlatform> platform_;
  engine::Worker* worker_ = nullptr;  // valid while HasWorker()
  std::atomic<bool>* running_ = nullptr;
};

}  // namespace tizmo_test
