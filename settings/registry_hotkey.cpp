/*
 * Keeps the hotkey as one registry number, written as given and checked by HotkeyFrom on the way
 * back in.
 */
#include "settings/registry_hotkey.h"

#include "base/names.h"
#include "base/registry.h"
#include "settings/stored_hotkey.h"

namespace settings {

std::uint16_t RegistryHotkey::Load() const {
  base::RegistryKey key;
  DWORD number = 0;
  if (key.Open(place_.root, place_.path.c_str(), KEY_QUERY_VALUE) != ERROR_SUCCESS ||
      key.ReadNumber(names::kAtajoValue, number) != ERROR_SUCCESS) {
    // A stored 0 also loads as 0, so callers cannot tell a failed read from no hotkey.
    return 0;
  }
  return HotkeyFrom(number);
}

LONG RegistryHotkey::Save(std::uint16_t hotkey) const {
  base::RegistryKey key;
  const LONG status = key.Create(place_.root, place_.path.c_str(), KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) return status;
  return key.WriteNumber(names::kAtajoValue, hotkey);
}

}  // namespace settings
