#include "app/remembered.h"

#include <optional>
#include <utility>

#include "base/names.h"

namespace tizmo {

Remembered::Remembered(settings::RegistrySchedule schedule, FailureReport report)
    : schedule_(std::move(schedule)),
      choice_(schedule_.Place(), names::kSuspenderBloqueadaValue),
      hotkey_(schedule_.Place()),
      programs_(schedule_.Place()),
      report_(std::move(report)) {}

void Remembered::RestoreState(engine::KeepAwake& estado) {
  if (const std::optional<engine::Horario> horario = schedule_.Load()) estado.Restaurar(*horario);
  if (const std::optional<bool> permitir = choice_.Load()) {
    choiceWritten_ = *permitir;
    estado.PermitirSuspenderBloqueada(*permitir);
  }
  if (auto programas = programs_.Load()) estado.RestaurarProgramas(std::move(*programas));
}

void Remembered::RestoreHotkey(shell::Hotkey& atajo) const {
  atajo.Restore(hotkey_.Load());
}

void Remembered::Watch(engine::KeepAwake& estado, shell::Hotkey& atajo) {
  // The times chosen rather than the bounds: "Deshabilitar" sets the bounds to 0 while the panel
  // keeps showing the times the user chose, and the next start shows those again. Every change is
  // written, even one that leaves the values as they were: with two instances the last one wins.
  scheduleChanged_ = estado.ObserveSchedule(
      [this, &estado] { Written(schedule_.Save(estado.Elegido()), L"el horario"); });
  stateChanged_ = estado.Observe([this, &estado] {
    const bool permitir = estado.PermiteSuspenderBloqueada();
    if (permitir == choiceWritten_) return;
    choiceWritten_ = permitir;
    Written(choice_.Save(permitir), L"la opción");
  });
  programsChanged_ = estado.ObserveProgramas(
      [this, &estado] { Written(programs_.Save(estado.Programas()), L"la lista de programas"); });
  hotkeyChosen_ =
      atajo.ObserveChoice([this, &atajo] { Written(hotkey_.Save(atajo.Chosen()), L"el atajo"); });
}

void Remembered::Written(LONG status, const wchar_t* what) {
  if (status == ERROR_SUCCESS || reported_) return;
  // Set before the report: its box's message loop runs the buttons, whose changes fail the same
  // way.
  reported_ = true;
  if (report_) {
    report_(std::wstring(L"No se pudo guardar ") + what +
            L". Seguirá en efecto mientras el programa esté abierto, pero no se recordará la "
            L"próxima vez.");
  }
}

}  // namespace tizmo
