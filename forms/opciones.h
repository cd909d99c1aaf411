// TFOpciones, the schedule panel: a frame that lies hidden over the main window's client area and,
// when shown, lets the user set a daily window ("Desde", "Hasta") and put it in force
// ("Habilitar") or out of force ("Deshabilitar"). It shows and edits the schedule that the
// keep-awake state owns.
#pragma once

#include "engine/keep_awake.h"
#include "ui/ui.h"

class TFOpciones : public ui::Frame {
 public:
  TFOpciones(ui::Component* AOwner, engine::KeepAwake& estado);

  ui::TimePicker& TimePicker1;
  ui::TimePicker& TimePicker2;
  ui::Label& Label1;
  ui::Label& Label2;
  ui::Button& BHabilitar;
  ui::Button& BDeshabilitar;

  void BHabilitarClick(ui::Component& Sender);
  void BDeshabilitarClick(ui::Component& Sender);

 private:
  engine::KeepAwake& FEstado;
};
