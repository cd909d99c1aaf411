// The power calls of a hold (engine/win32_power.h) as a test sees them: every call recorded in
// order, requests made and set in memory, answers as the test chooses, and whether the system was
// held after each call. One at a time, on the test's thread (the calls are plain functions).
#pragma once

#include <gtest/gtest.h>

#include <windows.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "engine/win32_power.h"

namespace tizmo_test {

class FakePower {
 public:
  FakePower() {
    EXPECT_EQ(current_, nullptr) << "one fake at a time";
    current_ = this;
  }
  ~FakePower() { current_ = nullptr; }
  FakePower(const FakePower&) = delete;
  FakePower& operator=(const FakePower&) = delete;

  // What the hold is given in place of the system's calls.
  engine::PowerCalls Calls() const {
    return {.createRequest = &Create,
            .setRequest = &Set,
            .clearRequest = &Clear,
            .closeHandle = &Close,
            .setThreadExecutionState = &State};
  }
  // The same, on a system without power requests (before Windows 7).
  engine::PowerCalls CallsWithoutRequests() const {
    engine::PowerCalls calls = Calls();
    calls.createRequest = nullptr;
    calls.setRequest = nullptr;
    calls.clearRequest = nullptr;
    return calls;
  }

  // How the next PowerCreateRequest calls fail (0: they succeed), as the system's last error.
  DWORD createFails = 0;
  // Whether the next PowerSetRequest calls fail.
  bool setFails = false;

  // Each call, in order: L"create(reason)", L"set(1)", L"clear(1)", L"close(1)",
  // L"state(80000001)".
  std::vector<std::wstring> calls;
  // How many times the system went from held to let go.
  int letGo = 0;

  // Whether the system is held now: a request set, or the execution state.
  bool Holds() const { return !set_.empty() || (state_ & ES_SYSTEM_REQUIRED) != 0; }
  // Requests made and not closed.
  const std::set<std::uintptr_t>& Open() const { return open_; }
  // The calls since the last look, taken off the list.
  std::vector<std::wstring> Take() {
    std::vector<std::wstring> taken;
    taken.swap(calls);
    return taken;
  }

 private:
  static std::wstring Id(HANDLE h) { return std::to_wstring(reinterpret_cast<std::uintptr_t>(h)); }
  static std::wstring Hex(DWORD v) {
    constexpr wchar_t kDigits[] = L"0123456789abcdef";
    std::wstring text(8, L'0');
    for (int i = 7; i >= 0; --i, v >>= 4) text[static_cast<size_t>(i)] = kDigits[v & 0xF];
    return text;
  }
  // After each call: a hold that went is counted.
  void After(bool held) {
    if (held && !Holds()) ++letGo;
  }

  static HANDLE WINAPI Create(PREASON_CONTEXT context) {
    FakePower& f = *current_;
    if (context->Version != POWER_REQUEST_CONTEXT_VERSION ||
        context->Flags != POWER_REQUEST_CONTEXT_SIMPLE_STRING) {
      f.calls.push_back(L"create(not a simple string)");
    } else {
      f.calls.push_back(L"create(" + std::wstring(context->Reason.SimpleReasonString) + L")");
    }
    if (f.createFails) {
      ::SetLastError(f.createFails);
      return INVALID_HANDLE_VALUE;
    }
    const std::uintptr_t id = ++f.made_;
    f.open_.insert(id);
    return reinterpret_cast<HANDLE>(id);
  }
  static BOOL WINAPI Set(HANDLE h, POWER_REQUEST_TYPE type) {
    FakePower& f = *current_;
    f.calls.push_back((type == PowerRequestSystemRequired ? L"set(" : L"set-other-type(") + Id(h) +
                      L")");
    EXPECT_TRUE(f.open_.count(reinterpret_cast<std::uintptr_t>(h))) << "set after close";
    if (f.setFails) return FALSE;
    f.set_.insert(reinterpret_cast<std::uintptr_t>(h));
    return TRUE;
  }
  static BOOL WINAPI Clear(HANDLE h, POWER_REQUEST_TYPE type) {
    FakePower& f = *current_;
    const bool held = f.Holds();
    f.calls.push_back((type == PowerRequestSystemRequired ? L"clear(" : L"clear-other-type(") +
                      Id(h) + L")");
    EXPECT_TRUE(f.set_.count(reinterpret_cast<std::uintptr_t>(h))) << "cleared, never set";
    f.set_.erase(reinterpret_cast<std::uintptr_t>(h));
    f.After(held);
    return TRUE;
  }
  static BOOL WINAPI Close(HANDLE h) {
    FakePower& f = *current_;
    const bool held = f.Holds();
    f.calls.push_back(L"close(" + Id(h) + L")");
    EXPECT_TRUE(f.open_.erase(reinterpret_cast<std::uintptr_t>(h))) << "closed twice or never made";
    // Closing a request that is still set lets it go too.
    f.set_.erase(reinterpret_cast<std::uintptr_t>(h));
    f.After(held);
    return TRUE;
  }
  static EXECUTION_STATE WINAPI State(EXECUTION_STATE state) {
    FakePower& f = *current_;
    const bool held = f.Holds();
    f.calls.push_back(L"state(" + Hex(state) + L")");
    const EXECUTION_STATE before = f.state_;
    if (state & ES_CONTINUOUS) f.state_ = state;
    f.After(held);
    return before;
  }

  inline static FakePower* current_ = nullptr;
  std::uintptr_t made_ = 0;
  std::set<std::uintptr_t> open_;
  std::set<std::uintptr_t> set_;
  EXECUTION_STATE state_ = ES_CONTINUOUS;
};

}  // namespace tizmo_test
