// TFOpciones, the schedule panel: a frame that lies hidden over the main window's client area and,
// when shown, lets the user set a daily window ("Desde", "Hasta") and put it in force
// ("Habilitar") or out of force ("Deshabilitar"). The main window's timer reads the three fields
// every second.
#pragma once

#include "ui/ui.h"

class TFOpciones : public ui::Frame {
 public:
  explicit TFOpciones(ui::Component* AOwner);

  ui::TimePicker& TimePicker1;
  ui::TimePicker& TimePicker2;
  ui::Label& Label1;
  ui::Label& Label2;
  ui::Button& BHabilitar;
  ui::Button& BDeshabilitar;

  void BHabilitarClick(ui::Component& Sender);
  void BDeshabilitarClick(ui::Component& Sender);

  // Times of day, whole minutes: the window is [FDesde, FHasta).
  double FDesde = 0.0;
  double FHasta = 0.0;
  // The schedule is in force.
  bool FHabilitado = false;
};

namespace opciones {

// The time of day at the start of its minute: what a picker showing "hh:nn" means.
double MinutoEntero(double time);

// Whether `now` lies in the daily window [desde, hasta). A start later than the end is a window
// across midnight; equal bounds are an empty window.
bool DentroDeVentana(double now, double desde, double hasta);

}  // namespace opciones
