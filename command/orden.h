// The orders the program takes, whichever way they come: the buttons and Esc, the icon's menu,
// "Hasta las…", the schedule panel, the hotkey, a command line (this process's or another's) and
// the state's own once-a-second look. Each way in makes one of these and hands it to whoever
// carries orders out; none of them calls on the state itself. Platform-neutral.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace command {

enum class Accion : std::uint32_t {
  Ninguna = 0,     // no order: start a new window as always
  Activar,         // active with no end
  ActivarMinutos,  // valor: minutes, 1..1440
  Hasta,           // valor: minute of the day, 0..1439
  Mientras,        // valor: a process id; or 0 and `nombre`: every process of that image name
  Desactivar,
  Salir,
  Ayuda,   // "/?": the usage, nothing else
  Estado,  // "/estado": the running instances' state on the console; the sender's own, it never
           // travels
  // The program's own ways in only: no command line gives them and no message carries them.
  Alternar,           // the hotkey: Activar while inactive, Desactivar while active
  PermitirSuspender,  // valor: 1 lets the system sleep while the session is locked, 0 not
  Habilitar,          // desde, hasta, dias: the schedule put in force
  Deshabilitar,       // desde, hasta, dias: the schedule chosen, out of force
  Mirar,              // the state's look at its clock: an end that has come, the schedule
  FinDelProceso,      // valor: the number of the watch whose process ended
  Vigilar,            // nombre joins the programs whose running keeps the program active
  Olvidar,            // nombre leaves them
};

struct Orden {
  Accion accion = Accion::Ninguna;
  std::uint32_t valor = 0;
  bool bandeja = false;  // "/bandeja": a new program starts in the notification area
  // Habilitar and Deshabilitar: the times chosen (fractions of a day) and the days (bit 0 Monday).
  double desde = 0.0;
  double hasta = 0.0;
  std::uint8_t dias = 0x7F;
  // Mientras, Vigilar and Olvidar: an image's file name ("obs64.exe"), as NombreDePrograma leaves
  // it.
  std::wstring nombre{};
  friend bool operator==(const Orden&, const Orden&) = default;
};

// How a way in hands over its order.
using Ordenar = std::function<void(const Orden&)>;

}  // namespace command
