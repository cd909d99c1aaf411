// The worker with its Windows platform, in real time under Wine: F15 really reaches the input
// stream, the eye lights and the end reach the owner's window as messages, and a stop ends the
// worker at once. Waits are bounded and generous; nothing depends on a tight timing.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <system_error>
#include <thread>
#include <vector>

#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "tests/support/handle.h"
#include "tests/support/timing.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr auto kGenerous = 10s;

struct KeyEvent {
  DWORD vk;
  DWORD scan;
  DWORD flags;
};
std::vector<KeyEvent>* g_keys = nullptr;  // the hook's output; the hook runs on the test thread

LRESULT CALLBACK KeyboardHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && g_keys != nullptr) {
    const auto* key = reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam);
    if (key->vkCode == VK_F15) {
      g_keys->push_back({key->vkCode, key->scanCode, key->flags});
    }
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// Swallows F15, as the system drops a key that cannot reach it: the last-input time stays.
LRESULT CALLBACK SwallowingHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HC_ACTION && reinterpret_cast<const KBDLLHOOKSTRUCT*>(lParam)->vkCode == VK_F15) {
    return 1;
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// A message-only window standing in for the main window: it collects what the worker posts.
class Owner {
 public:
  Owner() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = &Owner::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"TizmoEngineTestOwner";
    WNDCLASSEXW existing{};
    if (!GetClassInfoExW(wc.hInstance, wc.lpszClassName, &existing) && !RegisterClassExW(&wc)) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    }
    window_.reset(CreateWindowExW(0, wc.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  wc.hInstance, this));
    if (!window_) {
      throw std::system_error(static_cast<int>(GetLastError()), std::system_category());
    }
  }

  HWND Get() const { return window_.get(); }
  void Destroy() { window_.reset(); }

  // What the worker's messages said, read back as the main window reads them.
  std::vector<engine::EyeLights> lights;
  std::vector<bool> presses;  // whether each press took
  int ended = 0;
  int messages = 0;  // every message with one of the worker's ids

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    } else if (auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      if (message == ids::kEyeLightsMessage || message == ids::kWorkerEndedMessage) {
        ++self->messages;
      }
      if (const auto notice = engine::DecodeWorkerMessage(message, wParam, lParam)) {
        switch (notice->kind) {
          case engine::WorkerNotice::Kind::EyeLights:
            self->lights.push_back(notice->lights);
            break;
          case engine::WorkerNotice::Kind::Ended:
            ++self->ended;
            break;
          case engine::WorkerNotice::Kind::KeyPress:
            self->presses.push_back(notice->took);
            break;
        }
        return 0;
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  tizmo_test::UniqueWindow window_;
};

// Handles this thread's messages (and so the hook's calls) until `done` or `timeout`. Blocks in
// MsgWaitForMultipleObjectsEx between messages.
bool PumpUntil(const std::function<bool()>& done, Clock::duration timeout) {
  const auto end = Clock::now() + timeout;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    if (done()) {
      return true;
    }
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
    if (left <= 0ms) {
      return false;
    }
    MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(left.count()), QS_ALLINPUT,
                                MWMO_INPUTAVAILABLE);
  }
}

TEST(EngineWin32Messages, EachStateOfTheLightsDecodesToItself) {
  const engine::EyeLights states[] = {
      {.left = false, .right = false},
      {.left = true, .right = false},
      {.left = false, .right = true},
      {.left = true, .right = true},
  };
  for (const engine::EyeLights& lights : states) {
    SCOPED_TRACE(::testing::Message() << "left " << lights.left << ", right " << lights.right);
    const engine::WindowMessage m = engine::EncodeEyeLights(lights);
    EXPECT_EQ(m.message, ids::kEyeLightsMessage);
    const auto notice = engine::DecodeWorkerMessage(m.message, m.wParam, m.lParam);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->kind, engine::WorkerNotice::Kind::EyeLights);
    EXPECT_TRUE(notice->lights == lights);
  }
  const engine::WindowMessage end = engine::EncodeWorkerEnded();
  const auto notice = engine::DecodeWorkerMessage(end.message, end.wParam, end.lParam);
  ASSERT_TRUE(notice);
  EXPECT_EQ(notice->kind, engine::WorkerNotice::Kind::Ended);
  for (bool took : {false, true}) {
    const engine::WindowMessage m = engine::EncodeKeyPress(took);
    EXPECT_EQ(m.message, ids::kKeyPressMessage);
    const auto press = engine::DecodeWorkerMessage(m.message, m.wParam, m.lParam);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->kind, engine::WorkerNotice::Kind::KeyPress);
    EXPECT_EQ(press->took, took);
  }
}

TEST(EngineWin32Messages, APressTookWhenTheLastInputMovedOrCannotBeToldFromIt) {
  struct Case {
    const char* name;
    std::uint32_t before, after, press;
    bool took;
  } cases[] = {
      {"moved to the press", 900, 1000, 1000, true},
      {"moved by the user later", 900, 3000, 1000, true},
      {"not moved, the last input long before", 900, 900, 1000, false},
      {"not moved, the last input in the press's own tick", 1000, 1000, 1000, true},
      {"moved across the ticks' wrap", 0xFFFFFFF0u, 5, 0xFFFFFFF8u, true},
      {"not moved, the last input just before the wrap", 0xFFFFFFF0u, 0xFFFFFFF0u, 5, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::PressTook(c.before, c.after, c.press), c.took) << c.name;
  }
}

TEST(EngineWin32Messages, WhatTheWorkerNeverPostsDecodesToNothing) {
  struct Case {
    const char* name;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  } cases[] = {
      {"another message", WM_TIMER, 0, 0},
      {"the next application message", ids::kWorkerEndedMessage + 1, 0, 0},
      {"eye lights with an unknown bit", ids::kEyeLightsMessage, 0x4, 0},
      {"eye lights with an lParam", ids::kEyeLightsMessage, 0x1, 1},
      {"an end with a wParam", ids::kWorkerEndedMessage, 1, 0},
      {"an end with an lParam", ids::kWorkerEndedMessage, 0, 1},
      {"a press report of 2", ids::kKeyPressMessage, 2, 0},
      {"a press report with an lParam", ids::kKeyPressMessage, 1, 1},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(engine::DecodeWorkerMessage(c.message, c.wParam, c.lParam)) << c.name;
  }
}

TEST(EngineWin32Platform, PostsOneMessagePerChangeAndTheEndToItsWindow) {
  Owner owner;
  engine::Win32Platform platform(owner.Get());
  platform.ShowEyeLights({.left = false, .right = true});
  platform.WorkerEnded();
  ASSERT_TRUE(PumpUntil([&] { return owner.ended == 1; }, kGenerous));
  ASSERT_EQ(owner.lights.size(), 1u);
  EXPECT_FALSE(owner.lights[0].left);
  EXPECT_TRUE(owner.lights[0].right);
  EXPECT_EQ(owner.messages, 2);
}

// The real path: F15 injected, then the next eye-light change looks whether the system's
// last-input time moved. It does when the key reaches the system, and not when something drops it
// on the way (here a low-level hook that swallows it, as the system drops a key that cannot reach
// a locked session or a program with higher rights).
TEST(EngineWin32Platform, EachPressIsReportedAsTakenOrNotAtTheNextChangeOfTheLights) {
  for (bool swallowed : {false, true}) {
    SCOPED_TRACE(swallowed ? "swallowed" : "reaching the system");
    Owner owner;
    engine::Win32Platform platform(owner.Get());
    tizmo_test::UniqueHook hook;
    if (swallowed) {
      hook.reset(SetWindowsHookExW(WH_KEYBOARD_LL, &SwallowingHook, GetModuleHandleW(nullptr), 0));
      ASSERT_TRUE(hook);
    }
    // Injected from another thread, as the worker does, while this one (the hook's) handles the
    // hook's calls; the look comes after both events are through.
    std::atomic<bool> injected{false};
    std::thread worker([&] {
      platform.InjectKey(VK_F15, 0x45, KEYEVENTF_EXTENDEDKEY);
      platform.InjectKey(VK_F15, 0x45, KEYEVENTF_EXTENDEDKEY | KEYEVENTF_KEYUP);
      injected = true;
      PostMessageW(owner.Get(), WM_NULL, 0, 0);  // wakes the wait below
    });
    const bool through = PumpUntil([&] { return injected.load(); }, kGenerous);
    worker.join();
    ASSERT_TRUE(through);
    platform.ShowEyeLights({.left = true, .right = true});
    platform.ShowEyeLights({.left = false, .right = false});
    ASSERT_TRUE(PumpUntil([&] { return owner.lights.size() == 2; }, kGenerous));
    EXPECT_EQ(owner.presses, std::vector<bool>{!swallowed}) << "one report, at the first change";
  }
}

TEST(EngineWin32Platform, PostToAGoneWindowThrows) {
  Owner owner;
  engine::Win32Platform platform(owner.Get());
  owner.Destroy();
  EXPECT_THROW(platform.ShowEyeLights({.left = true, .right = true}), std::system_error);
  EXPECT_THROW(platform.WorkerEnded(), std::system_error);
}

TEST(EngineWorkerOnWindows, F15ReachesTheInputStreamAndStopEndsTheWorkerAtOnce) {
  std::vector<KeyEvent> keys;
  g_keys = &keys;
  tizmo_test::UniqueHook hook(
      SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0));
  ASSERT_TRUE(hook);
  Owner owner;
  std::atomic<bool> running{true};
  engine::Worker worker(running, std::make_shared<engine::Win32Platform>(owner.Get()));

  // Created frozen: nothing comes while it is.
  PumpUntil([] { return false; }, 300ms);
  EXPECT_TRUE(keys.empty());

  worker.Unfreeze();
  ASSERT_TRUE(PumpUntil([&] { return keys.size() >= 2; }, kGenerous));
  ASSERT_EQ(keys.size(), 2u);
  // Extended, injected; then the same with key-up.
  EXPECT_EQ(keys[0].vk, 0x7Eu);
  EXPECT_EQ(keys[0].scan, 0x45u);
  EXPECT_EQ(keys[0].flags, 0x11u);
  EXPECT_EQ(keys[1].vk, 0x7Eu);
  EXPECT_EQ(keys[1].scan, 0x45u);
  EXPECT_EQ(keys[1].flags, 0x91u);

  // The worker is now in its 4 s wait. A stop that cut it short ends the worker well before the
  // wait would have run out.
  const auto stopped = Clock::now();
  worker.Stop();
  EXPECT_TRUE(worker.WaitForEnd(1500ms));
  EXPECT_LT(Clock::now() - stopped, 1500ms);
  EXPECT_FALSE(running);
  PumpUntil([] { return false; }, 300ms);
  EXPECT_EQ(keys.size(), 2u);
  EXPECT_EQ(owner.ended, 0) << "a stopped worker does not report its end";
  g_keys = nullptr;
}

TEST(EngineWorkerOnWindows, BlinkReachesTheOwnerInOrder) {
  // The real cycle at a twentieth of its pace: lights after 200 ms, the long flash lasts 120 ms.
  Owner owner;
  std::atomic<bool> running{true};
  engine::SteadyClock clock;
  engine::Worker worker(running, std::make_shared<engine::Win32Platform>(owner.Get()), clock,
                        tizmo_test::ScaledTiming(0.05));
  worker.Unfreeze();
  ASSERT_TRUE(PumpUntil([&] { return owner.lights.size() >= 2; }, kGenerous));
  worker.Stop();
  EXPECT_TRUE(worker.WaitForEnd(kGenerous));
  // Both lights on, then both off: one message each.
  ASSERT_GE(owner.lights.size(), 2u);
  EXPECT_TRUE(owner.lights[0] == (engine::EyeLights{.left = true, .right = true}));
  EXPECT_TRUE(owner.lights[1] == (engine::EyeLights{.left = false, .right = false}));
  EXPECT_EQ(owner.messages, static_cast<int>(owner.lights.size()));
}

}  // namespace
