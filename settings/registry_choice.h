// A yes-or-no choice the program remembers for the user: a REG_DWORD, 1 or 0, beside the schedule
// under the program's key. Anything else found there (another type or size, another number) is no
// choice, and the program starts with its default; the next change overwrites it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "settings/registry_schedule.h"

namespace settings {

class RegistryChoice {
 public:
  RegistryChoice(RegistryPlace place, std::wstring name)
      : place_(std::move(place)), name_(std::move(name)) {}

  // The choice stored, if there is a valid one.
  std::optional<bool> Load() const;
  // ERROR_SUCCESS, or the registry's code for the failure.
  LONG Save(bool value) const;

 private:
  RegistryPlace place_;
  std::wstring name_;
};

}  // namespace settings
