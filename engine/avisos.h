// The state's words as the user reads them: under "Tizmo activo" in the main window, and as the
// second line of the icon's tip. Short and plain; one text for both views.
#pragma once

#include <cmath>
#include <cwchar>
#include <string>

#include "engine/keep_awake.h"

namespace engine {

// nullptr for Aviso::Ninguno.
constexpr const wchar_t* TextoDelAviso(Aviso aviso) {
  switch (aviso) {
    case Aviso::TeclaNoLlega:
      return L"La tecla no llega: no se suspenderá, pero puede bloquearse";
    case Aviso::SesionBloqueada:
      return L"Sesión bloqueada: no se suspenderá";
    case Aviso::SesionBloqueadaSuspender:
      return L"Sesión bloqueada: puede suspenderse";
    case Aviso::SesionDesconectada:
      return L"Sesión desconectada: no se suspenderá";
    case Aviso::Ninguno:
      break;
  }
  return nullptr;
}

// The end of an activation until a time as the user's clock reads it now: "07:35", and whether
// that is tomorrow rather than today.
struct FinLeido {
  std::wstring hora;
  bool manana = false;
};

// The state as the caption and the tip say it, with its reason: "Tizmo inactivo", "Tizmo activo",
// "Tizmo activo hasta las 17:30" (an activation until a time, or the schedule inside its window),
// "Tizmo activo hasta mañana a las 07:35", or "Tizmo activo mientras se ejecute build.exe" (a
// process an activation waits for, or the first of the listed programs that runs). `fin` is the
// activation's end as read on the user's clock, read only for an end in time; the schedule's end is
// a time of day already.
inline std::wstring TextoDelEstado(const KeepAwake& estado, const FinLeido& fin) {
  switch (estado.MotivoActual()) {
    case Motivo::Ninguno:
      return L"Tizmo inactivo";
    case Motivo::Hora:
      return (fin.manana ? L"Tizmo activo hasta mañana a las " : L"Tizmo activo hasta las ") +
             fin.hora;
    case Motivo::Horario: {
      const long minuto = std::lround(estado.HorarioVigente().hasta * 24 * 60) % (24 * 60);
      wchar_t hora[8];
      std::swprintf(hora, std::size(hora), L"%02ld:%02ld", minuto / 60, minuto % 60);
      return (estado.HorarioTerminaManana() ? L"Tizmo activo hasta mañana a las "
                                            : L"Tizmo activo hasta las ") +
             std::wstring(hora);
    }
    case Motivo::Proceso:
      return L"Tizmo activo mientras se ejecute " + estado.LimiteActual().proceso;
    case Motivo::Programas:
      return L"Tizmo activo mientras se ejecute " + estado.ProgramasEnMarcha().front();
    case Motivo::AMano:
      break;
  }
  return L"Tizmo activo";
}

// Why an activation for a while ended, under "Tizmo inactivo" in the icon's notification.
inline std::wstring MotivoDelFin(const Limite& limite) {
  if (limite.tipo == Limite::Tipo::Proceso) return limite.proceso + L" terminó.";
  return L"Terminó el tiempo.";
}

}  // namespace engine
