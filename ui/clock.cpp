#include "ui/clock.h"

#include <windows.h>

namespace ui {

double Time() {
  SYSTEMTIME now{};
  ::GetLocalTime(&now);
  const long long ms =
      ((now.wHour * 60LL + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
  return static_cast<double>(ms) / (24.0 * 60 * 60 * 1000);
}

}  // namespace ui
