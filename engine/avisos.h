// The state's warnings as the user reads them: under "Tizmo activo" in the main window, and as the
// second line of the icon's tip. Short and plain; one text for both views.
#pragma once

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

}  // namespace engine
