// Wall-clock moments as the user reads them: the local time of day, to the minute.
#pragma once

#include <chrono>
#include <string>

namespace ui {

using WallClock = std::chrono::system_clock;

// "17:30": the local time of day of `moment`, as the pickers show it.
std::wstring LocalHourMinute(WallClock::time_point moment);

// The first moment after `now` at which the local time of day is `hour`:`minute` (today's, or
// tomorrow's when today's has come).
WallClock::time_point NextLocalTime(WallClock::time_point now, int hour, int minute);

}  // namespace ui
