// The weekly schedule: a window of the day [desde, hasta) on the days chosen that, while in force,
// switches the program on inside it and off outside it. Times of day are fractions of a day (0.5
// is noon).
#pragma once

#include <chrono>
#include <cstdint>

namespace engine {

// Days of the week as bits: bit 0 Monday … bit 6 Sunday.
using Dias = std::uint8_t;
inline constexpr Dias kTodosLosDias = 0x7F;
// Monday is 0 and Sunday 6, as the bits count them.
inline constexpr Dias DiaBit(int dia) {
  return static_cast<Dias>(1u << dia);
}

struct Horario {
  double desde = 0.0;  // included
  double hasta = 0.0;  // excluded
  bool habilitado = false;
  Dias dias = kTodosLosDias;  // the days on which the window starts
  friend bool operator==(const Horario&, const Horario&) = default;
};

// A moment as the check sees it: the day of the week (0 Monday … 6 Sunday) and the time of day.
struct Momento {
  int dia = 0;
  double hora = 0.0;
  // The same moment on the wall clock, read at once with the day and the hour.
  std::chrono::system_clock::time_point reloj{};
};

// The time of day at the start of its minute: what a picker showing "hh:nn" means.
double MinutoEntero(double time);

// Whether `now` lies in the window [desde, hasta) started on one of `dias`. A start later than the
// end is a window across midnight, which belongs to the day on which it starts; equal bounds are
// an empty window.
bool DentroDeVentana(Momento now, double desde, double hasta, Dias dias);

// What the once-a-second check asks for. It acts only where the state differs from what the
// window wants, so each state is entered once.
enum class Cambio { Ninguno, Activar, Desactivar };
Cambio ComprobarHorario(const Horario& horario, Momento now, bool activo);

}  // namespace engine
