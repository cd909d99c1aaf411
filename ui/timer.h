// A timer on its container's window (SetTimer); OnTimer runs on the UI thread at each tick.
#pragma once

#include "ui/component.h"
#include "ui/window.h"

namespace ui {

struct TimerDesc {
  bool enabled = true;
  unsigned interval = 1000;  // milliseconds
  NotifyEvent onTimer{};
};

class Timer : public Component, private Container::TimerClient {
 public:
  Timer(Container& host, const TimerDesc& desc);
  ~Timer() override;

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);

  NotifyEvent OnTimer;

 private:
  void Tick() override;
  void HostWindowCreated() override { Start(); }
  void HostWindowDestroyed() noexcept override { armed_ = false; }
  void HostGone() noexcept override;
  void Start();  // (re)arms the system timer when there is a window and it is enabled
  void Stop() noexcept;

  Container* host_;  // null once the host is gone
  unsigned interval_;
  bool enabled_;
  UINT_PTR id_;
  bool armed_ = false;
};

}  // namespace ui
