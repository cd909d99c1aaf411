#include "forms/opciones.h"

TFOpciones::TFOpciones(ui::Component* AOwner, engine::KeepAwake& estado)
    : ui::Frame(AOwner, kMarco), FEstado(estado) {
  TimePicker1.SetTime(FEstado.Programa().desde);
  TimePicker2.SetTime(FEstado.Programa().hasta);
}

void TFOpciones::BHabilitarClick(ui::Component&) {
  FEstado.Habilitar(TimePicker1.Time(), TimePicker2.Time());
  Hide();
}

// The pickers keep showing the times they held.
void TFOpciones::BDeshabilitarClick(ui::Component&) {
  FEstado.Deshabilitar();
  Hide();
}
