// The clock: the current local day of the week and time of day. One source for the whole program,
// in a file of its own so that a test program can link a clock of its own in its place and set the
// moment its schedule sees.
#pragma once

namespace ui {

struct LocalTime {
  int weekday = 0;    // 0 Monday … 6 Sunday
  double time = 0.0;  // a fraction of a day, 0 <= t < 1 (0.5 is noon)
};

// Both read at once, so that a look just after midnight never pairs the new day with the old
// day's time.
LocalTime Now();

}  // namespace ui
