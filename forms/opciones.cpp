#include "forms/opciones.h"

#include <algorithm>
#include <cmath>

namespace opciones {

double MinutoEntero(double time) {
  constexpr double kMinutesPerDay = 24 * 60;
  // Through whole milliseconds first, so that a value a hair below a minute (22:00 computed as a
  // fraction) stays in that minute.
  const long long ms = std::llround(time * 86'400'000.0);
  const long long minute = std::clamp(ms / 60'000, 0LL, 24LL * 60 - 1);
  return static_cast<double>(minute) / kMinutesPerDay;
}

bool DentroDeVentana(double now, double desde, double hasta) {
  if (desde < hasta) return now >= desde && now < hasta;
  if (desde > hasta) return now >= desde || now < hasta;
  return false;
}

}  // namespace opciones

TFOpciones::TFOpciones(ui::Component* AOwner) : ui::Frame(AOwner, kMarco) {
  // Whole minutes, as the pickers show them: a bound the user sets to 22:00 is 22:00:00, not
  // 22:00 plus the seconds of the moment the program started.
  FDesde = opciones::MinutoEntero(ui::Time());
  FHasta = opciones::MinutoEntero(ui::Time());
  FHabilitado = false;
  TimePicker1.SetTime(FDesde);
  TimePicker2.SetTime(FHasta);
}

void TFOpciones::BHabilitarClick(ui::Component&) {
  FDesde = opciones::MinutoEntero(TimePicker1.Time());
  FHasta = opciones::MinutoEntero(TimePicker2.Time());
  FHabilitado = true;
  Hide();
}

void TFOpciones::BDeshabilitarClick(ui::Component&) {
  FHabilitado = false;
  FHasta = 0.0;
  FDesde = 0.0;
  Hide();
}
