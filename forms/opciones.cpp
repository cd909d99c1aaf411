#include "forms/opciones.h"

TFOpciones::TFOpciones(ui::Component* AOwner, engine::KeepAwake& estado)
    : ui::Frame(AOwner, kMarco), FEstado(estado) {
  TimePicker1.SetTime(FEstado.Elegido().desde);
  TimePicker2.SetTime(FEstado.Elegido().hasta);
}

void TFOpciones::BHabilitarClick(ui::Component&) {
  FEstado.Habilitar(TimePicker1.Time(), TimePicker2.Time());
  Hide();
}

// The pickers keep showing the times they held, and those are the times chosen.
void TFOpciones::BDeshabilitarClick(ui::Component&) {
  FEstado.Deshabilitar(TimePicker1.Time(), TimePicker2.Time());
  Hide();
}
