#include "forms/opciones.h"

TFOpciones::TFOpciones(ui::Component* AOwner, engine::KeepAwake& estado)
    : ui::Frame(AOwner, kMarco), FEstado(estado) {
  TimePicker1.SetTime(FEstado.Elegido().desde);
  TimePicker2.SetTime(FEstado.Elegido().hasta);
  MostrarDias(FEstado.Elegido().dias);
}

void TFOpciones::BHabilitarClick(ui::Component&) {
  FEstado.Habilitar(TimePicker1.Time(), TimePicker2.Time(), DiasMarcados());
  Hide();
}

// The pickers and the days keep showing what they held, and that is what was chosen.
void TFOpciones::BDeshabilitarClick(ui::Component&) {
  FEstado.Deshabilitar(TimePicker1.Time(), TimePicker2.Time(), DiasMarcados());
  Hide();
}

void TFOpciones::DiaClick(ui::Component&) {
  Label3.SetVisible(DiasMarcados() == 0);
}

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
