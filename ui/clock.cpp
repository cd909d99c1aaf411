#include "ui/clock.h"

#include <windows.h>

namespace ui {

LocalTime Now() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const long long ms =
      ((now.wHour * 60LL + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
  // SYSTEMTIME counts from Sunday (0).
  return {.weekday = (now.wDayOfWeek + 6) % 7,
          .time = static_cast<double>(ms) / (24.0 * 60 * 60 * 1000)};
}

}  // namespace ui
