// The clock: the current moment on the wall clock, with its local day of the week and time of day,
// all from one reading. One source for the whole program, in a file of its own so that a test
// program can link a clock of its own in its place and set the moment its schedule sees.
#pragma once

#include <chrono>

namespace ui {

using WallClock = std::chrono::system_clock;

struct LocalTime {
  int weekday = 0;    // 0 Monday … 6 Sunday
  double time = 0.0;  // a fraction of a day, 0 <= t < 1 (0.5 is noon)
  WallClock::time_point wall{};
};

// All three from one reading, so that a look just after midnight never pairs the new day with the
// old day's time, nor the wall clock with another second.
LocalTime Now();

}  // namespace ui
