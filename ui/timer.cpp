#include "ui/timer.h"

#include <algorithm>

#include "ui/container.h"
#include "ui/error.h"

namespace ui {

Timer::Timer(Component* owner, Container& host, const detail::ControlSpec& desc)
    : Component(owner),
      OnTimer(desc.onTimer),
      host_(&host),
      interval_(desc.interval),
      enabled_(desc.enabled),
      id_(host.nextTimerId_++) {
  SetName(desc.name ? desc.name : L"");
  host_->timers_.push_back(this);
  Start();
}

Timer::~Timer() {
  Stop();
  if (host_) {
    auto& timers = host_->timers_;
    timers.erase(std::remove(timers.begin(), timers.end(), this), timers.end());
  }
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
  if (!enabled_ || interval_ == 0 || !hwnd) return;
  // SetTimer with the same window and id replaces the old timer, so this also re-arms it.
  Check(::SetTimer(hwnd, id_, interval_, nullptr), "SetTimer");
  armed_ = true;
}

void Timer::Stop() {
  if (armed_ && host_ && host_->Handle()) ::KillTimer(host_->Handle(), id_);
  armed_ = false;
}

void Timer::Tick() {
  if (OnTimer) OnTimer(*this);
}

}  // namespace ui
