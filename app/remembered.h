// What the program remembers for the user between runs: the schedule (its times, days and whether
// it is in force), the choice for locked sessions, the programs listed and the hotkey. Read once at
// start-up and handed to their owners before anything acts on them; then each of the user's changes
// is written as it happens, by this one observer of the state and the hotkey. A change that cannot
// be written is reported once per run, in one box, and goes on working until the program ends.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "engine/keep_awake.h"
#include "engine/observers.h"
#include "settings/registry_choice.h"
#include "settings/registry_hotkey.h"
#include "settings/registry_programs.h"
#include "settings/registry_schedule.h"
#include "shell/hotkey.h"

namespace tizmo {

class Remembered {
 public:
  // Shows the user `text`, which says what could not be written; returns once it is dismissed.
  using FailureReport = std::function<void(const std::wstring& text)>;

  // The values under the schedule's key.
  Remembered(settings::RegistrySchedule schedule, FailureReport report);
  Remembered(const Remembered&) = delete;
  Remembered& operator=(const Remembered&) = delete;

  // The schedule, the choice and the programs an earlier run left, in place of the state's
  // defaults; nobody is told. Values missing or not valid leave the defaults.
  void RestoreState(engine::KeepAwake& estado);
  // The hotkey an earlier run left, chosen again (held unless another holds it).
  void RestoreHotkey(shell::Hotkey& atajo) const;
  // From now on, each change the user makes is written. Both must outlive this.
  void Watch(engine::KeepAwake& estado, shell::Hotkey& atajo);

 private:
  // `what` ("el horario") names what was written, for the report.
  void Written(LONG status, const wchar_t* what);

  settings::RegistrySchedule schedule_;
  settings::RegistryChoice choice_;
  settings::RegistryHotkey hotkey_;
  settings::RegistryPrograms programs_;
  FailureReport report_;
  bool reported_ = false;
  bool choiceWritten_ = false;  // the choice for locked sessions as last stored
  engine::Subscription scheduleChanged_;
  engine::Subscription stateChanged_;
  engine::Subscription programsChanged_;
  engine::Subscription hotkeyChosen_;
};

}  // namespace tizmo
