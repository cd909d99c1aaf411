/*
 * Keeps one yes-or-no choice as a registry number, opening the key with query rights to load and
 * set rights to save.
 */
#include "settings/registry_choice.h"

#include "base/registry.h"

namespace settings {

std::optional<bool> RegistryChoice::Load() const {
  base::RegistryKey key;
  DWORD number = 0;
  // The order matters: number means something only after both calls have succeeded.
  if (key.Open(place_.root, place_.path.c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      key.ReadNumber(name_.c_str(), number) != ERROR_SUCCESS || number > 1) {
    return std::nullopt;
  }
  return number == 1;
}

LONG RegistryChoice::Save(bool value) const {
  base::RegistryKey key;
  const LONG status = key.Create(place_.root, place_.path.c_str(), KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  return key.WriteNumber(name_.c_str(), value ? 1 : 0);
}

}  // namespace settings
