/*
 * Moves the list of program names between the registry and memory, leaving the format and its
 * checks to ProgramasFrom and ToStore.
 */
#include "settings/registry_programs.h"

#include "base/names.h"
#include "base/registry.h"
#include "settings/stored_programs.h"

namespace settings {

std::optional<std::vector<std::wstring>> RegistryPrograms::Load() const {
  base::RegistryKey key;
  std::wstring data;
  if (key.Open(place_.root, place_.path.c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      key.ReadMultiText(names::kProgramasValue, data) != ERROR_SUCCESS) {
    // Nothing usable was found; a stored empty list comes back as an empty vector instead.
    return std::nullopt;
  }
  return ProgramasFrom(data);
}

LONG RegistryPrograms::Save(const std::vector<std::wstring>& programas) const {
  base::RegistryKey key;
  const LONG status = key.Create(place_.root, place_.path.c_str(), KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  return key.WriteMultiText(names::kProgramasValue, ToStore(programas));
}

}  // namespace settings
