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

bool DentroDeVentana(Momento now, double desde, double hasta, Dias dias) {
  const auto elegido = [dias](int dia) { return (dias & DiaBit((dia % 7 + 7) % 7)) != 0; };
  if (desde < hasta) return now.hora >= desde && now.hora < hasta && elegido(now.dia);
  if (desde > hasta) {
    // Before midnight the window started today; after it, yesterday.
    if (now.hora >= desde) return elegido(now.dia);
    if (now.hora < hasta) return elegido(now.dia - 1);
  }
  return false;
}

Cambio ComprobarHorario(const Horario& horario, Momento now, bool activo) {
  if (!horario.habilitado) return Cambio::Ninguno;
  const bool dentro = DentroDeVentana(now, horario.desde, horario.hasta, horario.dias);
  if (dentro && !activo) return Cambio::Activar;
  if (!dentro && activo) return Cambio::Desactivar;
  return Cambio::Ninguno;
}

}  // namespace engine
