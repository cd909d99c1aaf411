// The system's date-time picker in time format ("HH:mm" by default). Its value is a time of day:
// a fraction of a day, 0 <= t < 1. The user edits the fields the format shows; the parts it does
// not show (seconds, milliseconds) keep what the program last set.
#pragma once

#include <string>

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

struct TimePickerDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  bool visible = true;
  bool enabled = true;
  int tabOrder = -1;                     // -1: after those with an order, in declaration order
  const wchar_t* timeFormat = L"HH:mm";  // DTM_SETFORMAT syntax
};

class TimePicker : public WinControl {
 public:
  TimePicker(Container& parent, const TimePickerDesc& desc);

  double Time() const;
  void SetTime(double time);

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;

 private:
  std::wstring format_;
  double time_ = 0.0;  // the value last set: all of it before the window exists, and the parts
                       // the format does not show after
};

}  // namespace ui
