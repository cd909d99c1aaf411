// The state's words as the user reads them: under "Tizmo activo" in the main window, and as the
// second line of the icon's tip. Short and plain; one text for both views.
#pragma once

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

// The state as the caption and the tip say it: "Tizmo inactivo", "Tizmo activo", or with the end
// of an activation for a while, "Tizmo activo hasta las 17:30", "Tizmo activo hasta mañana a las
// 07:35" or "Tizmo activo mientras se ejecute build.exe". `fin` is read only for an end in time.
inline std::wstring TextoDelEstado(const KeepAwake& estado, const FinLeido& fin) {
  if (!estado.Activo()) return L"Tizmo inactivo";
  const Limite& limite = estado.LimiteActual();
  switch (limite.tipo) {
    case Limite::Tipo::Hora:
      return (fin.manana ? L"Tizmo activo hasta mañana a las " : L"Tizmo activo hasta las ") +
             fin.hora;
    case Limite::Tipo::Proceso:
      return L"Tizmo activo mientras se ejecute " + limite.proceso;
    case Limite::Tipo::Ninguno:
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
