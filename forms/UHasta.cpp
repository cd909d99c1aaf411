/*
 * Asks one modal question, its answer passed through FElegida.
 */
#include "forms/UHasta.h"

TFHasta::TFHasta(ui::Component* AOwner, double inicial) : ui::Form(AOwner, Formulario()) {
  TimePicker1.SetTime(inicial);
}

void TFHasta::BAceptarClick(ui::Component&) {
  FElegida = TimePicker1.Time();
  Close();
}

void TFHasta::BCancelarClick(ui::Component&) {
  Close();
}

std::optional<double> TFHasta::Pedir() {
  // Cancelling stores nothing, so an earlier answer must not linger.
  FElegida.reset();
  ShowModal();
  return FElegida;
}
