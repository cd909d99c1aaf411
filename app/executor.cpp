#include "app/executor.h"

#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "base/error.h"
#include "base/handle.h"
#include "base/ids.h"
#include "ui/clock.h"
#include "ui/local_time.h"

namespace tizmo {
namespace {

constexpr UINT kLookInterval = 1000;  // ms

engine::Momento MomentoDe(const ui::LocalTime& ahora) {
  return {.dia = ahora.weekday, .hora = ahora.time, .reloj = ahora.wall};
}

}  // namespace

Executor::Executor(ui::AppContext& app, engine::KeepAwake& estado, Hooks hooks)
    : estado_(estado),
      hooks_(std::move(hooks)),
      reloj_(app, kClockWindowName,
             [this](UINT msg, WPARAM wparam, LPARAM lparam) {
               return HandleMessage(msg, wparam, lparam);
             }),
      programas_(reloj_.Handle(), ids::kProcessEndedMessage, ids::kProgramsLookTimer,
                 vigilancias_) {
  base::Check(::SetTimer(reloj_.Handle(), ids::kStateClockTimer, kLookInterval, nullptr),
              "SetTimer");
  // The watch goes with the activation it serves, however that ends.
  vigilar_ = estado_.Observe([this] {
    if (estado_.LimiteActual().tipo != engine::Limite::Tipo::Proceso) {
      vigilado_.reset();
      mientras_.reset();
    }
  });
}

void Executor::Empezar() {
  // The list as an earlier run left it, and each change the user makes to it.
  estado_.EnMarcha(programas_.Watch(estado_.Programas()));
  listados_ =
      estado_.ObserveProgramas([this] { estado_.EnMarcha(programas_.Watch(estado_.Programas())); });
  Ejecutar({.accion = command::Accion::Mirar});
}

// The watches stop before the window their ends are posted to goes.
Executor::~Executor() {
  vigilado_.reset();
  mientras_.reset();
}

void Executor::Ejecutar(const command::Orden& orden) {
  using command::Accion;
  switch (orden.accion) {
    case Accion::Activar:
      estado_.ActivarAMano();
      break;
    case Accion::ActivarMinutos:
      estado_.ActivarHasta(ui::Now().wall + std::chrono::minutes(orden.valor));
      break;
    case Accion::Hasta:
      estado_.ActivarHasta(ui::NextLocalTime(ui::Now().wall, static_cast<int>(orden.valor / 60),
                                             static_cast<int>(orden.valor % 60)));
      break;
    case Accion::Mientras:
      if (orden.nombre.empty()) {
        ActivarMientras(orden.valor);
      } else {
        ActivarMientras(orden.nombre);
      }
      break;
    case Accion::Desactivar:
      estado_.DesactivarAMano();
      break;
    case Accion::Alternar:
      if (estado_.Activo()) {
        estado_.DesactivarAMano();
      } else {
        estado_.ActivarAMano();
      }
      // Whatever came of it: a worker that could not be made leaves the program inactive.
      if (hooks_.alterno) hooks_.alterno();
      break;
    case Accion::PermitirSuspender:
      estado_.PermitirSuspenderBloqueada(orden.valor != 0);
      break;
    case Accion::Habilitar:
      estado_.Habilitar(orden.desde, orden.hasta, orden.dias);
      break;
    case Accion::Deshabilitar:
      estado_.Deshabilitar(orden.desde, orden.hasta, orden.dias);
      break;
    case Accion::Mirar:
      estado_.Mirar(MomentoDe(ui::Now()));
      break;
    case Accion::FinDelProceso:
      if (vigilado_ && orden.valor == vigilado_->Cookie()) {
        vigilado_.reset();
        estado_.TerminoProceso();
      } else if (mientras_ && mientras_->Owns(orden.valor)) {
        MirarMientras();
      } else if (programas_.Owns(orden.valor)) {
        MirarProgramas();
      }
      break;
    case Accion::Vigilar:
      estado_.Vigilar(orden.nombre);
      break;
    case Accion::Olvidar:
      estado_.Olvidar(orden.nombre);
      break;
    case Accion::Salir:
      if (hooks_.salir) hooks_.salir();
      break;
    case Accion::Ninguna:
    case Accion::Ayuda:
    case Accion::Estado:
      break;
  }
}

std::optional<LRESULT> Executor::HandleMessage(UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_TIMER:
      switch (wparam) {
        case ids::kStateClockTimer:
          Ejecutar({.accion = command::Accion::Mirar});
          return 0;
        case ids::kProgramLookTimer:
          if (mientras_) MirarMientras();
          return 0;
        case ids::kProgramsLookTimer:
          MirarProgramas();
          return 0;
        default:
          return std::nullopt;
      }
    case ids::kProcessEndedMessage:
      Ejecutar(
          {.accion = command::Accion::FinDelProceso, .valor = static_cast<std::uint32_t>(wparam)});
      return 0;
    default:
      return std::nullopt;
  }
}

void Executor::ActivarMientras(DWORD pid) {
  base::UniqueHandle proceso(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!proceso || ::WaitForSingleObject(proceso.get(), 0) != WAIT_TIMEOUT) return;
  // The views name it by its image's file name; one that cannot be read, by its number.
  std::wstring nombre = L"el proceso " + std::to_wstring(pid);
  wchar_t imagen[MAX_PATH * 2];
  DWORD size = static_cast<DWORD>(std::size(imagen));
  if (::QueryFullProcessImageNameW(proceso.get(), 0, imagen, &size)) {
    const std::wstring_view ruta(imagen, size);
    nombre = ruta.substr(ruta.find_last_of(L"\\/") + 1);
  }
  auto vigilado = std::make_unique<ProcessWatch>(std::move(proceso), reloj_.Handle(),
                                                 ids::kProcessEndedMessage, ++vigilancias_);
  estado_.ActivarMientras(std::move(nombre));
  // In place of the one before, if any. Where no worker could be made the program stays inactive
  // (it was: active, the worker is there), with nothing to watch.
  if (estado_.LimiteActual().tipo == engine::Limite::Tipo::Proceso) {
    mientras_.reset();
    vigilado_ = std::move(vigilado);
  }
}

void Executor::ActivarMientras(const std::wstring& nombre) {
  auto vigilado = std::make_unique<ProgramsWatch>(reloj_.Handle(), ids::kProcessEndedMessage,
                                                  ids::kProgramLookTimer, vigilancias_);
  const std::vector<std::wstring> enMarcha = vigilado->Watch({nombre});
  // Gone by now: nothing changes, as for a process's number.
  if (enMarcha.empty()) return;
  estado_.ActivarMientras(enMarcha.front());
  if (estado_.LimiteActual().tipo == engine::Limite::Tipo::Proceso) {
    vigilado_.reset();
    mientras_ = std::move(vigilado);
  }
}

void Executor::MirarMientras() {
  // While one of its processes runs on, the activation does too, under the same name.
  if (const auto enMarcha = mientras_->Look(); enMarcha && enMarcha->empty()) {
    mientras_.reset();
    estado_.TerminoProceso();
  }
}

void Executor::MirarProgramas() {
  if (auto enMarcha = programas_.Look()) estado_.EnMarcha(std::move(*enMarcha));
}

}  // namespace tizmo
