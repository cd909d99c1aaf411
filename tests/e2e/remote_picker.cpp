/*
 * Exchanges a SYSTEMTIME with a date-time picker in another process through a remote buffer that
 * is freed on return. Reading lets the control fill the buffer and then copies it back; setting
 * fills the buffer first and then sends the message. Both give up on a hung window after the time
 * limit.
 */
#include "remote_picker.h"

#include <commctrl.h>

#include "remote_memory.h"

namespace e2e {
namespace {

constexpr UINT kTimeoutMs = 5000;

}  // namespace

std::optional<int> PickerMinuteOfDay(HANDLE process, HWND picker) {
  RemoteMemory remote(process, sizeof(SYSTEMTIME));
  if (!remote.get()) return std::nullopt;
  // Only GDT_VALID counts as an answer; a picker set to "no date" gives nothing, like a failed
  // message.
  DWORD_PTR result = GDT_ERROR;
  if (!::SendMessageTimeoutW(picker, DTM_GETSYSTEMTIME, 0, reinterpret_cast<LPARAM>(remote.get()),
                             SMTO_ABORTIFHUNG, kTimeoutMs, &result) ||
      result != GDT_VALID) {
    return std::nullopt;
  }
  SYSTEMTIME time{};
  SIZE_T read = 0;
  if (!::ReadProcessMemory(process, remote.get(), &time, sizeof(time), &read) ||
      read != sizeof(time)) {
    return std::nullopt;
  }
  return time.wHour * 60 + time.wMinute;
}

bool SetPickerMinuteOfDay(HANDLE process, HWND picker, int minute_of_day) {
  SYSTEMTIME time{};
  ::GetLocalTime(&time);
  // The second modulo handles negative input, as % keeps the sign: -1 becomes 1439 (23:59), and
  // 1443 becomes 3 (00:03).
  minute_of_day = ((minute_of_day % 1440) + 1440) % 1440;
  time.wHour = static_cast<WORD>(minute_of_day / 60);
  time.wMinute = static_cast<WORD>(minute_of_day % 60);
  time.wSecond = 0;
  time.wMilliseconds = 0;

  RemoteMemory remote(process, sizeof(SYSTEMTIME));
  SIZE_T written = 0;
  if (!remote.get() ||
      !::WriteProcessMemory(process, remote.get(), &time, sizeof(time), &written) ||
      written != sizeof(time)) {
    return false;
  }
  DWORD_PTR result = 0;
  return ::SendMessageTimeoutW(picker, DTM_SETSYSTEMTIME, GDT_VALID,
                               reinterpret_cast<LPARAM>(remote.get()), SMTO_ABORTIFHUNG, kTimeoutMs,
                               &result) &&
         result != 0;
}

}  // namespace e2e
