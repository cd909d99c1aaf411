#include "settings/registry_schedule.h"

#include <utility>

#include "base/handle.h"
#include "base/names.h"

namespace settings {
namespace {

StoredValue ReadValue(HKEY key, const wchar_t* name) {
  DWORD number = 0;
  DWORD size = sizeof(number);
  // REG_DWORD only, of exactly four bytes; anything else there is some other program's or a
  // damaged value.
  const LSTATUS status =
      ::RegGetValueW(key, nullptr, name, RRF_RT_REG_DWORD, nullptr, &number, &size);
  if (status == ERROR_SUCCESS && size == sizeof(number)) return StoredValue::Of(number);
  if (status == ERROR_FILE_NOT_FOUND) return {};
  return {.kind = StoredValue::Kind::Foreign};
}

LONG WriteValue(HKEY key, const wchar_t* name, const StoredValue& value) {
  const DWORD number = value.number;
  return ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                          sizeof(number));
}

}  // namespace

RegistryPlace ProgramPlace() {
  return {HKEY_CURRENT_USER, names::kSettingsKey};
}

StoredSchedule RegistrySchedule::Read() const {
  base::UniqueRegKey key;
  if (::RegOpenKeyExW(place_.root, place_.path.c_str(), 0, KEY_QUERY_VALUE, key.put()) !=
      ERROR_SUCCESS) {
    key.release();  // a failed open leaves no handle to close
    return {};
  }
  return {.desde = ReadValue(key.get(), names::kDesdeValue),
          .hasta = ReadValue(key.get(), names::kHastaValue),
          .habilitado = ReadValue(key.get(), names::kHabilitadoValue)};
}

LONG RegistrySchedule::Write(const StoredSchedule& stored) const {
  base::UniqueRegKey key;
  LONG status =
      ::RegCreateKeyExW(place_.root, place_.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                        KEY_SET_VALUE, nullptr, key.put(), nullptr);
  if (status != ERROR_SUCCESS) {
    key.release();
    return status;
  }
  for (const auto& [name, value] :
       {std::pair{names::kDesdeValue, &stored.desde}, std::pair{names::kHastaValue, &stored.hasta},
        std::pair{names::kHabilitadoValue, &stored.habilitado}}) {
    status = WriteValue(key.get(), name, *value);
    if (status != ERROR_SUCCESS) return status;
  }
  return ERROR_SUCCESS;
}

}  // namespace settings
