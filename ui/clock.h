// The clock: the current local time of day, as a fraction of a day (0 <= t < 1; 0.5 is noon).
// One source for the whole program, which tests replace with a clock of their own.
#pragma once

#include <windows.h>

#include <functional>

namespace ui {

double Time();

using TimeSource = std::function<double()>;
// Replaces the clock; returns the one it replaces. An empty source restores the system's.
TimeSource SetTimeSource(TimeSource source);

// Time of day <-> SYSTEMTIME's clock fields (the date fields are left as they are).
void TimeOfDayToSystemTime(double time, SYSTEMTIME& st);
double SystemTimeToTimeOfDay(const SYSTEMTIME& st);

}  // namespace ui
