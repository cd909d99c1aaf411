#include "ui/clock.h"

#include <windows.h>

#include <utility>

#include "ui/time_picker.h"

namespace ui {
namespace {

TimeSource& SourceInUse() {
  static TimeSource source;
  return source;
}

}  // namespace

double Time() {
  if (const TimeSource& source = SourceInUse()) return source();
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  return SystemTimeToTimeOfDay(now);
}

TimeSource SetTimeSource(TimeSource source) {
  return std::exchange(SourceInUse(), std::move(source));
}

}  // namespace ui
