// A timer on its container's window (SetTimer); OnTimer runs on the UI thread at each tick.
#pragma once

#include "ui/component.h"

namespace ui {

class Timer : public Component {
 public:
  Timer(Component* owner, Container& host, const detail::ControlSpec& desc);
  ~Timer() override;

  unsigned Interval() const noexcept { return interval_; }
  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);

  NotifyEvent OnTimer;

 private:
  friend class Container;
  void Start();  // (re)arms the system timer when there is a window and it is enabled
  void Stop();
  void Tick();

  Container* host_;  // null once the host is gone
  unsigned interval_;
  bool enabled_;
  UINT_PTR id_;
  bool armed_ = false;
};

}  // namespace ui
