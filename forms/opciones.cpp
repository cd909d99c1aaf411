#include "forms/opciones.h"

#include "forms/opciones.layout.h"

TFOpciones::TFOpciones(ui::Component* AOwner, engine::KeepAwake& estado)
    : ui::Frame(AOwner, opciones_layout::kMarco),
      TimePicker1(Find<ui::TimePicker>(L"TimePicker1")),
      TimePicker2(Find<ui::TimePicker>(L"TimePicker2")),
      Label1(Find<ui::Label>(L"Label1")),
      Label2(Find<ui::Label>(L"Label2")),
      BHabilitar(Find<ui::Button>(L"BHabilitar")),
      BDeshabilitar(Find<ui::Button>(L"BDeshabilitar")),
      FEstado(estado) {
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
