// The system's date-time picker in time format ("HH:mm" by default). Its value is a time of day:
// a fraction of a day, 0 <= t < 1. The user edits the fields the format shows; the parts it does
// not show (seconds, milliseconds) keep what the program last set.
#pragma once

#include <string>

#include "ui/window.h"

namespace ui {

class TimePicker : public WinControl {
 public:
  TimePicker(Component* owner, Container* parent, const ControlLayout& desc);

  double Time() const;
  void SetTime(double time);
  const std::wstring& Format() const noexcept { return format_; }

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;

 private:
  std::wstring format_;
  double time_ = 0.0;  // the value last set: all of it before the window exists, and the parts
                       // the format does not show after
};

}  // namespace ui
