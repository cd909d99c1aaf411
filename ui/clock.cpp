#include "ui/clock.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ui {
namespace {

constexpr long long kMsPerDay = 24LL * 60 * 60 * 1000;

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

void TimeOfDayToSystemTime(double time, SYSTEMTIME& st) {
  long long ms = std::llround(time * static_cast<double>(kMsPerDay));
  ms = std::clamp(ms, 0LL, kMsPerDay - 1);
  st.wHour = static_cast<WORD>(ms / 3600000);
  st.wMinute = static_cast<WORD>(ms / 60000 % 60);
  st.wSecond = static_cast<WORD>(ms / 1000 % 60);
  st.wMilliseconds = static_cast<WORD>(ms % 1000);
}

double SystemTimeToTimeOfDay(const SYSTEMTIME& st) {
  const long long ms = ((st.wHour * 60LL + st.wMinute) * 60 + st.wSecond) * 1000 + st.wMilliseconds;
  return static_cast<double>(ms) / static_cast<double>(kMsPerDay);
}

}  // namespace ui
