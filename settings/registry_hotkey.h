// The hotkey's place in the registry: a REG_DWORD ("Atajo") beside the schedule under the
// program's key. Read once at start-up and written when the user chooses another one.
#pragma once

#include <windows.h>

#include <cstdint>

#include "settings/registry_schedule.h"

namespace settings {

class RegistryHotkey {
 public:
  explicit RegistryHotkey(RegistryPlace place) : place_(std::move(place)) {}

  // The hotkey stored, or 0 (none) when there is none or what is there is not one.
  std::uint16_t Load() const;
  // ERROR_SUCCESS, or the registry's code for the failure.
  LONG Save(std::uint16_t hotkey) const;

 private:
  RegistryPlace place_;
};

}  // namespace settings
