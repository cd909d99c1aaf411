/*
 * Takes one reading of the system clock and converts it to local time.
 */
#include "ui/clock.h"

#include "ui/local_time.h"

namespace ui {

LocalTime Now() {
  return LocalTimeOf(WallClock::now());
}

}  // namespace ui
