// Holding the system awake through the power API, with the program's reason. Where the system has
// power requests (Windows 7 on), a request whose reason is the state's text, so that
// `powercfg /requests` names the program and says why; where it has none, or the request cannot be
// made (Wine has none: error 120), the execution state of the calling thread, which the program's
// UI thread holds for the program's life. Either way the system lets go with the process, however
// it ends. Only ever "system required": never the display (PowerRequestDisplayRequired,
// ES_DISPLAY_REQUIRED); the screen and the inactivity lock are the key's business.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace engine {

// The system calls a hold makes, as the system declares them: the real ones, or a test's that
// records them and answers as a test chooses.
struct PowerCalls {
  // Windows 7 on: null where the system lacks them.
  HANDLE(WINAPI* createRequest)(PREASON_CONTEXT) = nullptr;
  BOOL(WINAPI* setRequest)(HANDLE, POWER_REQUEST_TYPE) = nullptr;
  BOOL(WINAPI* clearRequest)(HANDLE, POWER_REQUEST_TYPE) = nullptr;
  BOOL(WINAPI* closeHandle)(HANDLE) = nullptr;
  EXECUTION_STATE(WINAPI* setThreadExecutionState)(EXECUTION_STATE) = nullptr;

  // The system's own, the power requests looked up now (base/system_function.h: a static import
  // would keep the program from loading on Windows Vista).
  static PowerCalls System() noexcept;
};

// The system held awake with a reason, or let go; let go when it goes. One thread only: the
// execution state, where it stands in, belongs to the thread that takes it.
class PowerHold {
 public:
  explicit PowerHold(PowerCalls calls = PowerCalls::System()) noexcept;
  ~PowerHold();
  PowerHold(const PowerHold&) = delete;
  PowerHold& operator=(const PowerHold&) = delete;

  // Holds the system with `reason` said to it. Held with another reason, the hold is renewed (a
  // request's reason is fixed when it is made): the new request is made and set before the old is
  // cleared and closed, so the system is never let go in between. Held with this reason already,
  // nothing happens. Where no request can be made, the execution state holds instead, and says
  // nothing; a system that answers that it has no such call (ERROR_CALL_NOT_IMPLEMENTED) is not
  // asked again by this hold.
  void Hold(std::wstring_view reason);
  // Lets the system go: the request cleared and closed, or the execution state let go. Nothing
  // when nothing is held.
  void Release() noexcept;

  bool Held() const noexcept { return request_ || executionState_; }
  // Whether a power request holds (false: the execution state, or nothing).
  bool ByRequest() const noexcept { return static_cast<bool>(request_); }
  // The reason of the hold; empty when nothing is held.
  const std::wstring& Reason() const noexcept { return reason_; }

 private:
  // One power request made, and set while `set`: cleared (if set) and closed when its owner goes.
  // Not base::UniqueHandle: a request's failure value is INVALID_HANDLE_VALUE, not null, it is
  // cleared before it is closed, and both go through the hold's calls.
  class Request {
   public:
    Request() noexcept = default;
    Request(const PowerCalls* calls, HANDLE handle) noexcept : calls_(calls), handle_(handle) {}
    Request(Request&& other) noexcept;
    Request& operator=(Request&& other) noexcept;
    ~Request() { Reset(); }
    Request(const Request&) = delete;
    Request& operator=(const Request&) = delete;

    explicit operator bool() const noexcept { return handle_ != nullptr; }
    // PowerSetRequest(PowerRequestSystemRequired); false when the system refuses.
    bool Set() noexcept;
    // Cleared if set, and closed.
    void Reset() noexcept;

   private:
    const PowerCalls* calls_ = nullptr;
    HANDLE handle_ = nullptr;
    bool set_ = false;
  };

  // A request with `reason` (which the system copies), made and set; empty where it cannot be
  // made or set.
  Request Make(std::wstring& reason) noexcept;
  void TakeExecutionState() noexcept;
  void LetGoExecutionState() noexcept;

  PowerCalls calls_;
  Request request_;
  bool executionState_ = false;
  std::wstring reason_;
};

}  // namespace engine
