// The clock: the current local time of day, as a fraction of a day (0 <= t < 1; 0.5 is noon). One
// source for the whole program, in a file of its own so that a test program can link a clock of
// its own in its place and set the time its schedule sees.
#pragma once

namespace ui {

double Time();

}  // namespace ui
