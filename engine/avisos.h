// The state's warnings as the user reads them: under "Tizmo activo" in the main window, and as the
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

// The state as the caption and the tip say it: "Tizmo inactivo", "Tizmo activo", or with the end
// of an activation for a while, "Tizmo activo hasta las 17:30" or "Tizmo activo mientras se
// ejecute build.exe".
inline std::wstring TextoDelEstado(const KeepAwake& estado) {
  if (!estado.Activo()) return L"Tizmo inactivo";
  const Limite& limite = estado.LimiteActual();
  switch (limite.tipo) {
    case Limite::Tipo::Hora:
      return L"Tizmo activo hasta las " + limite.nombre;
    case Limite::Tipo::Programa:
      return L"Tizmo activo mientras se ejecute " + limite.nombre;
    case Limite::Tipo::Ninguno:
      break;
  }
  return L"Tizmo activo";
}

// Why an activation for a while ended, under "Tizmo inactivo" in the icon's notification.
inline std::wstring MotivoDelFin(const Limite& limite) {
  if (limite.tipo == Limite::Tipo::Programa) return limite.nombre + L" terminó.";
  return L"Terminó el tiempo.";
}

}  // namespace engine
