/*
 * Wraps the common control's time picker, converting between a fraction of a day and the clock
 * fields the control works in. time_ keeps the last value set: it answers reads while there is no
 * window and seeds the control when CreateHandle runs. Once a window exists, reading asks the
 * control and joins an edited hour and minute to time_'s finer part.
 */
#include "ui/time_picker.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>

#include "base/error.h"

namespace ui {
namespace {

constexpr long long kMsPerDay = 24LL * 60 * 60 * 1000;
constexpr long long kMsPerMinute = 60LL * 1000;

// A time of day into SYSTEMTIME's clock fields (the date fields are left as they are).
void TimeOfDayToSystemTime(double time, SYSTEMTIME& st) {
  long long ms = std::llround(time * static_cast<double>(kMsPerDay));
  // Rounding can reach a full day: 0.999999999 gives 86400000 ms, which the clamp holds at
  // 23:59:59.999 instead of hour 24.
  ms = std::clamp(ms, 0LL, kMsPerDay - 1);
  st.wHour = static_cast<WORD>(ms / 3600000);
  st.wMinute = static_cast<WORD>(ms / 60000 % 60);
  st.wSecond = static_cast<WORD>(ms / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(ms % 1000);
}

}  // namespace

TimePicker::TimePicker(Container& parent, const TimePickerDesc& desc)
    : WinControl(nullptr, &parent, desc), format_(desc.timeFormat ? desc.timeFormat : L"HH:mm") {
  PlaceInParent();
}

HWND TimePicker::CreateHandle(HWND parent, const RECT& pixels) {
  HWND hwnd = base::Check(
      ::CreateWindowExW(0, DATETIMEPICK_CLASSW, L"",
                        WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS | DTS_TIMEFORMAT, pixels.left,
                        pixels.top, pixels.right - pixels.left, pixels.bottom - pixels.top, parent,
                        nullptr, ::GetModuleHandleW(nullptr), nullptr),
      "CreateWindowExW(DATETIMEPICK)");
  ::SendMessageW(hwnd, DTM_SETFORMATW, 0, reinterpret_cast<LPARAM>(format_.c_str()));
  // The message takes a whole SYSTEMTIME, so today's date fills the fields the conversion leaves
  // alone.
  SYSTEMTIME st{};
  ::GetLocalTime(&st);
  TimeOfDayToSystemTime(time_, st);
  ::SendMessageW(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  return hwnd;
}

void TimePicker::SetTime(double time) {
  time_ = time;
  if (HWND hwnd = Handle()) {
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    TimeOfDayToSystemTime(time_, st);
    ::SendMessageW(hwnd, DTM_SETSYSTEMTIME, GDT_VALID, reinterpret_cast<LPARAM>(&st));
  }
}

double TimePicker::Time() const {
  HWND hwnd = Handle();
  if (!hwnd) return time_;
  SYSTEMTIME st{};
  if (::SendMessageW(hwnd, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(&st)) != GDT_VALID) {
    return time_;
  }
  // The picker shows hours and minutes; the rest of the value is what the program last set.
  SYSTEMTIME last{};
  TimeOfDayToSystemTime(time_, last);
  // An unchanged hour and minute return time_ itself, without a round trip through whole
  // milliseconds.
  if (st.wHour == last.wHour && st.wMinute == last.wMinute) return time_;
  const long long lastMs =
      std::clamp(std::llround(time_ * static_cast<double>(kMsPerDay)), 0LL, kMsPerDay - 1);
  const long long belowMinute = lastMs % kMsPerMinute;
  // With time_ at 08:15:30 and 09:20 picked, belowMinute is 30000 and ms is 33630000, which is
  // 09:20:30.
  const long long ms = (st.wHour * 60LL + st.wMinute) * kMsPerMinute + belowMinute;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

}  // namespace ui
