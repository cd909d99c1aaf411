/*
 * Runs a Win32 timer on the host's window, armed only if it is enabled, its interval is nonzero
 * and that window exists.
 */
#include "ui/timer.h"

#include "base/error.h"

namespace ui {

Timer::Timer(Container& host, const TimerDesc& desc)
    : OnTimer(desc.onTimer),
      host_(&host),
      interval_(desc.interval),
      enabled_(desc.enabled),
      id_(host.AddTimer(*this)) {
  Start();
}

Timer::~Timer() {
  Stop();
  if (host_) host_->RemoveTimer(*this);
}

void Timer::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (enabled_) {
    Start();
  } else {
    Stop();
  }
}

void Timer::Start() {
  HWND hwnd = host_ ? host_->Handle() : nullptr;
  // Without a window nothing is armed, so Start must run again once there is one.
  if (!enabled_ || interval_ == 0 || !hwnd) return;
  // SetTimer with the same window and id replaces the old timer, so this also re-arms it.
  base::Check(::SetTimer(hwnd, id_, interval_, nullptr), "SetTimer");
  armed_ = true;
}

void Timer::Stop() noexcept {
  if (armed_ && host_ && host_->Handle()) ::KillTimer(host_->Handle(), id_);
  armed_ = false;
}

// Stop needs host_ to reach the window, so it runs before the pointer is cleared; the destructor
// then skips RemoveTimer.
void Timer::HostGone() noexcept {
  Stop();
  host_ = nullptr;
}

void Timer::Tick() {
  if (OnTimer) OnTimer(*this);
}

}  // namespace ui
