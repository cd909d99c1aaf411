/*
 * Reads and writes the schedule's four registry numbers one by one, without judging their ranges.
 * Read tags each value as missing, foreign or a number, and ScheduleFrom later decides from those
 * tags whether they make a schedule.
 */
#include "settings/registry_schedule.h"

#include <utility>

#include "base/names.h"
#include "base/registry.h"

namespace settings {
namespace {

StoredValue ReadValue(const base::RegistryKey& key, const wchar_t* name) {
  DWORD number = 0;
  switch (key.ReadNumber(name, number)) {
    case ERROR_SUCCESS:
      return StoredValue::Of(number);
    case ERROR_FILE_NOT_FOUND:
      return {};
    default:
      // Of another type or size, or unreadable: some other program's or a damaged value.
      return {.kind = StoredValue::Kind::Foreign};
  }
}

}  // namespace

RegistryPlace ProgramPlace() {
  return {HKEY_CURRENT_USER, names::kSettingsKey};
}

StoredSchedule RegistrySchedule::Read() const {
  base::RegistryKey key;
  if (key.Open(place_.root, place_.path.c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS) return {};
  return {.desde = ReadValue(key, names::kDesdeValue),
          .hasta = ReadValue(key, names::kHastaValue),
          .habilitado = ReadValue(key, names::kHabilitadoValue),
          .dias = ReadValue(key, names::kDiasValue)};
}

LONG RegistrySchedule::Write(const StoredSchedule& stored) const {
  base::RegistryKey key;
  LONG status = key.Create(place_.root, place_.path.c_str(), KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  for (const auto& [name, value] :
       {std::pair{names::kDesdeValue, &stored.desde}, std::pair{names::kHastaValue, &stored.hasta},
        std::pair{names::kHabilitadoValue, &stored.habilitado},
        std::pair{names::kDiasValue, &stored.dias}}) {
    // Only the number is written, whatever the kind: a default StoredValue would be stored as 0.
    status = key.WriteNumber(name, value->number);
    // The values before the failed one stay written: if hasta fails, the new desde is already in
    // the registry.
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

}  // namespace settings
