// Wall-clock moments as the user reads them: the local time of day, to the minute.
#pragma once

#include <string>

#include "ui/clock.h"

namespace ui {

// "17:30": the local time of day of `moment`, as the pickers show it.
std::wstring LocalHourMinute(WallClock::time_point moment);

// The local day of the week and time of day of `moment`.
LocalTime LocalTimeOf(WallClock::time_point moment);

// Whether `moment` falls on a later local date than `now`: an end read as "mañana".
bool OnALaterDay(WallClock::time_point moment, WallClock::time_point now);

// The first moment after `now` at which the local time of day is `hour`:`minute` (today's, or
// tomorrow's when today's has come).
WallClock::time_point NextLocalTime(WallClock::time_point now, int hour, int minute);

}  // namespace ui
