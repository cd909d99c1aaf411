// The daily schedule: a window of the day [desde, hasta) that, while in force, switches the
// program on inside it and off outside it. Times of day are fractions of a day (0.5 is noon).
#pragma once

namespace engine {

struct Horario {
  double desde = 0.0;  // included
  double hasta = 0.0;  // excluded
  bool habilitado = false;
  friend bool operator==(const Horario&, const Horario&) = default;
};

// The time of day at the start of its minute: what a picker showing "hh:nn" means.
double MinutoEntero(double time);

// Whether `now` lies in the daily window [desde, hasta). A start later than the end is a window
// across midnight; equal bounds are an empty window.
bool DentroDeVentana(double now, double desde, double hasta);

// What the once-a-second check asks for. It acts only where the state differs from what the
// window wants, so each state is entered once.
enum class Cambio { Ninguno, Activar, Desactivar };
Cambio ComprobarHorario(const Horario& horario, double now, bool activo);

}  // namespace engine
