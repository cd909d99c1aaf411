// The programs the user listed, in the registry: the REG_MULTI_SZ value "Programas" beside the
// schedule. A value of another type or shape is no list: the program starts with none, and the
// next change overwrites it.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "settings/registry_schedule.h"

namespace settings {

class RegistryPrograms {
 public:
  explicit RegistryPrograms(RegistryPlace place) : place_(std::move(place)) {}

  // The list stored, if there is a valid one.
  std::optional<std::vector<std::wstring>> Load() const;
  // ERROR_SUCCESS, or the registry's code for the failure.
  LONG Save(const std::vector<std::wstring>& programas) const;

 private:
  RegistryPlace place_;
};

}  // namespace settings
