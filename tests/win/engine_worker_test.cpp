// The worker with its Windows platform, in real time under Wine: F15 really reaches the input
// stream, the eye lights and the end reach the owner's window as messages, and a stop ends the
// worker at once. Waits are bounded and generous; nothing depends on a tight timing.
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <system_error>
#include <vector>

#include "engine/win32_platform.h"
#include "engine/worker.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr UINT kEyeLightMessage = WM_APP + 1;
constexpr UINT kEndedMessage = WM_APP + 2;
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

struct HookDeleter {
  void operator()(HHOOK hook) const { UnhookWindowsHookEx(hook); }
};
using UniqueHook = std::unique_ptr<std::remove_pointer_t<HHOOK>, HookDeleter>;

struct WindowDeleter {
  void operator()(HWND hwnd) const { DestroyWindow(hwnd); }
};
using UniqueWindow = std::unique_ptr<std::remove_pointer_t<HWND>, WindowDeleter>;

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

  struct Light {
    WPARAM which;
    LPARAM visible;
  };
  std::vector<Light> lights;
  int ended = 0;

 private:
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    } else if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    } else if (auto* self = reinterpret_cast<Owner*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA))) {
      if (message == kEyeLightMessage) {
        self->lights.push_back({wParam, lParam});
        return 0;
      }
      if (message == kEndedMessage) {
        ++self->ended;
        return 0;
      }
    }
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }

  UniqueWindow window_;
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

TEST(EngineWin32Platform, PostsEyeLightsAndTheEndToItsWindow) {
  Owner owner;
  engine::Win32Platform platform(owner.Get(), kEyeLightMessage, kEndedMessage);
  platform.ShowEyeLights({.left = false, .right = true});
  platform.WorkerEnded();
  ASSERT_TRUE(PumpUntil([&] { return owner.ended == 1; }, kGenerous));
  ASSERT_EQ(owner.lights.size(), 2u);
  EXPECT_EQ(owner.lights[0].which, 0u);
  EXPECT_EQ(owner.lights[0].visible, 0);
  EXPECT_EQ(owner.lights[1].which, 1u);
  EXPECT_EQ(owner.lights[1].visible, 1);
}

TEST(EngineWin32Platform, PostToAGoneWindowThrows) {
  Owner owner;
  engine::Win32Platform platform(owner.Get(), kEyeLightMessage, kEndedMessage);
  owner.Destroy();
  EXPECT_THROW(platform.ShowEyeLights({.left = true, .right = true}), std::system_error);
  EXPECT_THROW(platform.WorkerEnded(), std::system_error);
}

TEST(EngineWorkerOnWindows, F15ReachesTheInputStreamAndStopEndsTheWorkerAtOnce) {
  std::vector<KeyEvent> keys;
  g_keys = &keys;
  UniqueHook hook(SetWindowsHookExW(WH_KEYBOARD_LL, KeyboardHook, GetModuleHandleW(nullptr), 0));
  ASSERT_TRUE(hook);
  Owner owner;
  std::atomic<bool> running{true};
  engine::Worker worker(running, std::make_shared<engine::Win32Platform>(
                                     owner.Get(), kEyeLightMessage, kEndedMessage));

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
  engine::Worker worker(
      running,
      std::make_shared<engine::Win32Platform>(owner.Get(), kEyeLightMessage, kEndedMessage),
      engine::SteadyClock(), engine::Timing::Scaled(0.05));
  worker.Unfreeze();
  ASSERT_TRUE(PumpUntil([&] { return owner.lights.size() >= 4; }, kGenerous));
  worker.Stop();
  EXPECT_TRUE(worker.WaitForEnd(kGenerous));
  // Left on, right on, then left off, right off.
  ASSERT_GE(owner.lights.size(), 4u);
  EXPECT_EQ(owner.lights[0].which, 0u);
  EXPECT_EQ(owner.lights[0].visible, 1);
  EXPECT_EQ(owner.lights[1].which, 1u);
  EXPECT_EQ(owner.lights[1].visible, 1);
  EXPECT_EQ(owner.lights[2].which, 0u);
  EXPECT_EQ(owner.lights[2].visible, 0);
  EXPECT_EQ(owner.lights[3].which, 1u);
  EXPECT_EQ(owner.lights[3].visible, 0);
}

}  // namespace
