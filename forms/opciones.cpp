/*
 * Copies the state's chosen times and days into the controls once, at construction. Either button
 * then reads the controls back into an order, passes it to FOrdenar and hides the panel. Until a
 * button is clicked, a click on a day only updates the warning label.
 */
#include "forms/opciones.h"

#include <utility>

TFOpciones::TFOpciones(ui::Component* AOwner, const engine::KeepAwake& estado,
                       command::Ordenar ordenar)
    : ui::Frame(AOwner, kMarco), FOrdenar(std::move(ordenar)) {
  TimePicker1.SetTime(estado.Elegido().desde);
  TimePicker2.SetTime(estado.Elegido().hasta);
  MostrarDias(estado.Elegido().dias);
}

command::Orden TFOpciones::Eleccion(command::Accion accion) {
  return {.accion = accion,
          .desde = TimePicker1.Time(),
          .hasta = TimePicker2.Time(),
          .dias = DiasMarcados()};
}

void TFOpciones::BHabilitarClick(ui::Component&) {
  FOrdenar(Eleccion(command::Accion::Habilitar));
  Hide();
}

// The pickers and the days keep showing what they held, and that is what was chosen.
void TFOpciones::BDeshabilitarClick(ui::Component&) {
  FOrdenar(Eleccion(command::Accion::Deshabilitar));
  Hide();
}

void TFOpciones::DiaClick(ui::Component&) {
  Label3.SetVisible(DiasMarcados() == 0);
}

// Bit i stands for Dias()[i]: with just CheckBox1 and CheckBox3 checked the result is DiaBit(0) |
// DiaBit(2), and with none it is 0.
engine::Dias TFOpciones::DiasMarcados() {
  engine::Dias dias = 0;
  for (int i = 0; i < 7; ++i) {
    if (Dias()[i]->Checked()) dias |= engine::DiaBit(i);
  }
  return dias;
}

void TFOpciones::MostrarDias(engine::Dias dias) {
  for (int i = 0; i < 7; ++i) Dias()[i]->SetChecked((dias & engine::DiaBit(i)) != 0);
  Label3.SetVisible(dias == 0);
}
