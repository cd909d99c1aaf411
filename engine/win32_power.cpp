#include "engine/win32_power.h"

#include <utility>

#include "base/system_function.h"

namespace engine {

namespace {

// The request's failure value is INVALID_HANDLE_VALUE; null is taken as one too.
bool Made(HANDLE request) noexcept {
  return request && request != INVALID_HANDLE_VALUE;
}

}  // namespace

PowerCalls PowerCalls::System() noexcept {
  constexpr wchar_t kKernel32[] = L"kernel32.dll";
  return {
      .createRequest =
          base::SystemFunction<decltype(createRequest)>(kKernel32, "PowerCreateRequest"),
      .setRequest = base::SystemFunction<decltype(setRequest)>(kKernel32, "PowerSetRequest"),
      .clearRequest = base::SystemFunction<decltype(clearRequest)>(kKernel32, "PowerClearRequest"),
      .closeHandle = &::CloseHandle,
      .setThreadExecutionState = &::SetThreadExecutionState,
  };
}

PowerHold::Request::Request(Request&& other) noexcept
    : calls_(other.calls_),
      handle_(std::exchange(other.handle_, nullptr)),
      set_(std::exchange(other.set_, false)) {}

PowerHold::Request& PowerHold::Request::operator=(Request&& other) noexcept {
  if (this != &other) {
    // The old request goes only after the new one is in place: swapped, and cleared as `old` ends.
    Request old(std::move(*this));
    calls_ = other.calls_;
    handle_ = std::exchange(other.handle_, nullptr);
    set_ = std::exchange(other.set_, false);
  }
  return *this;
}

bool PowerHold::Request::Set() noexcept {
  set_ = calls_->setRequest(handle_, PowerRequestSystemRequired) != FALSE;
  return set_;
}

void PowerHold::Request::Reset() noexcept {
  if (!handle_) return;
  // Nothing to report on failure: the handle goes with the process at the latest.
  if (set_) static_cast<void>(calls_->clearRequest(handle_, PowerRequestSystemRequired));
  static_cast<void>(calls_->closeHandle(handle_));
  handle_ = nullptr;
  set_ = false;
}

PowerHold::PowerHold(PowerCalls calls) noexcept : calls_(calls) {
  // The three come together, since Windows 7; a system with only some of them has none.
  if (!calls_.createRequest || !calls_.setRequest || !calls_.clearRequest) {
    calls_.createRequest = nullptr;
  }
}

PowerHold::~PowerHold() {
  Release();
}

void PowerHold::Hold(std::wstring_view reason) {
  if (Held() && reason == reason_) return;
  std::wstring text(reason);
  if (Request fresh = Make(text)) {
    request_ = std::move(fresh);  // the old one, if any, cleared and closed after the new is set
    LetGoExecutionState();
  } else {
    TakeExecutionState();  // before a request with the old reason goes
    request_.Reset();
  }
  reason_ = std::move(text);
}

void PowerHold::Release() noexcept {
  request_.Reset();
  LetGoExecutionState();
  reason_.clear();
}

PowerHold::Request PowerHold::Make(std::wstring& reason) noexcept {
  if (!calls_.createRequest) return {};
  REASON_CONTEXT context{};
  context.Version = POWER_REQUEST_CONTEXT_VERSION;
  context.Flags = POWER_REQUEST_CONTEXT_SIMPLE_STRING;
  context.Reason.SimpleReasonString = reason.data();
  const HANDLE handle = calls_.createRequest(&context);
  if (!Made(handle)) {
    // Wine's answer, and any system's that lacks the call: no use asking again. Other failures
    // (out of memory, say) may pass; the next reason asks again.
    if (::GetLastError() == ERROR_CALL_NOT_IMPLEMENTED) calls_.createRequest = nullptr;
    return {};
  }
  Request request(&calls_, handle);
  if (!request.Set()) return {};  // closed as it goes
  return request;
}

void PowerHold::TakeExecutionState() noexcept {
  if (executionState_) return;
  // Nothing to report on failure (the call has none that a program can act on): the key press
  // still keeps the system awake wherever it reaches it.
  static_cast<void>(calls_.setThreadExecutionState(ES_CONTINUOUS | ES_SYSTEM_REQUIRED));
  executionState_ = true;
}

void PowerHold::LetGoExecutionState() noexcept {
  if (!executionState_) return;
  static_cast<void>(calls_.setThreadExecutionState(ES_CONTINUOUS));
  executionState_ = false;
}

}  // namespace engine
