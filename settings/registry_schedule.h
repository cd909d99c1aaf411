// The schedule's place in the registry, per user: four REG_DWORD values ("Desde", "Hasta",
// "Habilitado", "Dias") under HKEY_CURRENT_USER\Software\Tizmo Vorneo. Written on each of the
// user's changes and read once at start-up, so with two instances running the last change wins.
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "engine/horario.h"
#include "settings/stored_schedule.h"

namespace settings {

// A key: a root (one of the predefined keys, or any open key) and a path under it.
struct RegistryPlace {
  HKEY root;
  std::wstring path;
};

// The program's own: HKEY_CURRENT_USER\Software\Tizmo Vorneo.
RegistryPlace ProgramPlace();

class RegistrySchedule {
 public:
  explicit RegistrySchedule(RegistryPlace place = ProgramPlace()) : place_(std::move(place)) {}

  // Each value as found; a key that is missing or cannot be read gives four missing values.
  StoredSchedule Read() const;
  // Writes the four values, creating the key if needed; ERROR_SUCCESS or the first failure's code.
  LONG Write(const StoredSchedule& stored) const;

  // The stored schedule, if there is a valid one.
  std::optional<engine::Horario> Load() const { return ScheduleFrom(Read()); }
  LONG Save(const engine::Horario& horario) const { return Write(ToStore(horario)); }

  const RegistryPlace& Place() const noexcept { return place_; }

 private:
  RegistryPlace place_;
};

}  // namespace settings
