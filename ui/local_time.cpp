#include "ui/local_time.h"

#include <windows.h>

#include <cwchar>
#include <tuple>

namespace ui {
namespace {

// FILETIME counts 100-ns intervals from 1601; the wall clock counts from 1970.
constexpr long long kFrom1601To1970 = 11'644'473'600LL * 10'000'000;
using Ticks = std::chrono::duration<long long, std::ratio<1, 10'000'000>>;

SYSTEMTIME LocalOf(WallClock::time_point moment) {
  const long long ticks =
      std::chrono::duration_cast<Ticks>(moment.time_since_epoch()).count() + kFrom1601To1970;
  const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
  SYSTEMTIME universal{}, local{};
  ::FileTimeToSystemTime(&utc, &universal);
  ::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local);
  return local;
}

WallClock::time_point MomentOf(const SYSTEMTIME& local) {
  SYSTEMTIME universal{};
  FILETIME utc{};
  ::TzSpecificLocalTimeToSystemTime(nullptr, &local, &universal);
  ::SystemTimeToFileTime(&universal, &utc);
  const long long ticks =
      (static_cast<long long>(utc.dwHighDateTime) << 32 | utc.dwLowDateTime) - kFrom1601To1970;
  return WallClock::time_point(std::chrono::duration_cast<WallClock::duration>(Ticks(ticks)));
}

}  // namespace

std::wstring LocalHourMinute(WallClock::time_point moment) {
  const SYSTEMTIME local = LocalOf(moment);
  wchar_t text[8];
  std::swprintf(text, std::size(text), L"%02u:%02u", local.wHour, local.wMinute);
  return text;
}

LocalTime LocalTimeOf(WallClock::time_point moment) {
  const SYSTEMTIME local = LocalOf(moment);
  const long long ms =
      ((local.wHour * 60LL + local.wMinute) * 60 + local.wSecond) * 1000 + local.wMilliseconds;
  // SYSTEMTIME counts from Sunday (0).
  return {.weekday = (local.wDayOfWeek + 6) % 7,
          .time = static_cast<double>(ms) / (24.0 * 60 * 60 * 1000),
          .wall = moment};
}

bool OnALaterDay(WallClock::time_point moment, WallClock::time_point now) {
  const SYSTEMTIME a = LocalOf(moment);
  const SYSTEMTIME b = LocalOf(now);
  return std::tie(a.wYear, a.wMonth, a.wDay) > std::tie(b.wYear, b.wMonth, b.wDay);
}

WallClock::time_point NextLocalTime(WallClock::time_point now, int hour, int minute) {
  // That time of day on the dates of now, of 12 h and of 24 h later (a day is not always 24 hours
  // long, so tomorrow is one of the last two): the first one after now.
  WallClock::time_point next = WallClock::time_point::max();
  for (const auto later : {std::chrono::hours(0), std::chrono::hours(12), std::chrono::hours(24)}) {
    SYSTEMTIME local = LocalOf(now + later);
    local.wHour = static_cast<WORD>(hour);
    local.wMinute = static_cast<WORD>(minute);
    local.wSecond = 0;
    local.wMilliseconds = 0;
    const WallClock::time_point moment = MomentOf(local);
    if (moment > now && moment < next) next = moment;
  }
  return next;
}

}  // namespace ui
