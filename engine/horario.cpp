#include "engine/horario.h"

#include <algorithm>
#include <cmath>

namespace engine {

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

Cambio ComprobarHorario(const Horario& horario, double now, bool activo) {
  if (!horario.habilitado) return Cambio::Ninguno;
  const bool dentro = DentroDeVentana(now, horario.desde, horario.hasta);
  if (dentro && !activo) return Cambio::Activar;
  if (!dentro && activo) return Cambio::Desactivar;
  return Cambio::Ninguno;
}

}  // namespace engine
