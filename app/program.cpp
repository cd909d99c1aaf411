#include "app/program.h"

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/remote_command.h"
#include "base/ids.h"
#include "base/names.h"
#include "engine/win32_platform.h"
#include "engine/win32_power.h"
#include "engine/worker.h"
#include "forms/UAtajo.h"
#include "forms/Unit1.h"
#include "ui/application.h"
#include "ui/clock.h"
#include "ui/local_time.h"
#include "ui/message_box.h"

namespace tizmo {

engine::KeepAwake::WorkerFactory RealWorkers(HWND mailbox) {
  return [mailbox](std::atomic<bool>& running) {
    return std::make_unique<engine::Worker>(running,
                                            std::make_shared<engine::Win32Platform>(mailbox));
  };
}

Program::Program(ui::Application& app, WorkerMailbox& mailbox, Parts parts)
    : app_(app),
      guardado_(std::move(parts.schedule)),
      eleccion_(guardado_.Place(), names::kSuspenderBloqueadaValue),
      atajoGuardado_(guardado_.Place()),
      estado_(
          std::move(parts.workers),
          [this] {
            ui::ShowMessageBox(ventana_ ? ventana_->Handle() : nullptr, L"Error al crear el thread",
                               L"Error", MB_ICONERROR);
          },
          ui::Now().time) {
  // The system is held awake exactly while the state says so, from the UI thread, which lives as
  // long as the program.
  retener_ = estado_.ObserveRetencion([](bool retener) { engine::RetenerSistema(retener); });
  // The panel's pickers, whenever it is made, show the schedule an earlier run left.
  if (const std::optional<engine::Horario> guardado = guardado_.Load()) {
    estado_.Restaurar(*guardado);
  }
  if (const std::optional<bool> permitir = eleccion_.Load()) {
    eleccionGuardada_ = *permitir;
    estado_.PermitirSuspenderBloqueada(*permitir);
  }
  ventana_ = std::make_unique<TFDaruzar>(&app, estado_);
  estado_.CrearHilo();
  guardar_ = estado_.ObserveSchedule([this] { GuardarHorario(); });
  buzon_ = mailbox.Listen([this](const engine::WorkerNotice& notice) { Oir(notice); });
  TFDaruzar& ventana = *ventana_;
  bandeja_ = std::make_unique<shell::Tray>(
      ventana, estado_,
      shell::TrayActions{.schedule = [&ventana] { ventana.MostrarHorario(); },
                         .help = [&ventana] { ventana.Image4Click(ventana); },
                         .untilTime = [&ventana] { ventana.ActivarHastaLas(); },
                         .hotkey = [this] { ElegirAtajo(); }},
      std::move(parts.notify));
  ventana.OcultarAlMinimizar = [this] { return bandeja_->HideWindow(); };
  guardarEleccion_ = estado_.Observe([this] { GuardarEleccion(); });
  sesion_ = std::make_unique<shell::SessionWatch>(
      app, ventana.Handle(), [this](engine::Sesion sesion) { estado_.CambioDeSesion(sesion); });
  ventana.RecibirOrden = [this](const COPYDATASTRUCT& data) {
    const std::optional<command::Orden> orden = ReceivedOrder(data);
    if (orden) Ejecutar(*orden);
    return orden.has_value();
  };
  // The watch goes with the activation it serves, however that ends.
  vigilar_ = estado_.Observe([this] {
    if (estado_.LimiteActual().tipo != engine::Limite::Tipo::Programa) vigilado_.reset();
  });
  atajo_ = std::make_unique<shell::Hotkey>(app, [this] { PulsarAtajo(); });
  // With two instances the first holds it; the second says nothing, and holds none.
  static_cast<void>(atajo_->Set(atajoGuardado_.Load()));
  // A schedule in force acts now, not a second later at the timer's first tick.
  ventana.Timer1Timer(ventana.Timer1);
}

// The icon and its window go before the main window, and the worker (with the state) last.
Program::~Program() = default;

void Program::Ejecutar(const command::Orden& orden) {
  using command::Accion;
  const auto ahora = ui::WallClock::now();
  switch (orden.accion) {
    case Accion::Activar:
      estado_.ActivarAMano();
      break;
    case Accion::ActivarMinutos: {
      const auto fin = ahora + std::chrono::minutes(orden.valor);
      estado_.ActivarHasta(fin, ui::LocalHourMinute(fin));
      break;
    }
    case Accion::Hasta: {
      const auto fin = ui::NextLocalTime(ahora, static_cast<int>(orden.valor / 60),
                                         static_cast<int>(orden.valor % 60));
      estado_.ActivarHasta(fin, ui::LocalHourMinute(fin));
      break;
    }
    case Accion::Mientras:
      ActivarMientras(orden.valor);
      break;
    case Accion::Desactivar:
      estado_.DesactivarAMano();
      break;
    case Accion::Salir:
      // As "Salir": the window's own close, in its own message.
      ::PostMessageW(ventana_->Handle(), WM_CLOSE, 0, 0);
      break;
    case Accion::Ninguna:
    case Accion::Ayuda:
      break;
  }
}

void Program::ActivarMientras(DWORD pid) {
  base::UniqueHandle proceso(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
  if (!proceso || ::WaitForSingleObject(proceso.get(), 0) != WAIT_TIMEOUT) return;
  // The caption names it by its image's file name; one that cannot be read, by its number.
  std::wstring nombre = L"el proceso " + std::to_wstring(pid);
  wchar_t imagen[MAX_PATH * 2];
  DWORD size = static_cast<DWORD>(std::size(imagen));
  if (::QueryFullProcessImageNameW(proceso.get(), 0, imagen, &size)) {
    const std::wstring_view ruta(imagen, size);
    nombre = ruta.substr(ruta.find_last_of(L"\\/") + 1);
  }
  if (!procesos_) {
    procesos_ = std::make_unique<ui::MessageWindow>(
        app_, L"Tizmo Vorneo: procesos",
        [this](UINT msg, WPARAM wparam, LPARAM) -> std::optional<LRESULT> {
          if (msg != ids::kProcessEndedMessage) return std::nullopt;
          if (vigilado_ && wparam == vigilado_->Cookie()) {
            vigilado_.reset();
            estado_.TerminoPrograma();
          }
          return 0;
        });
  }
  auto vigilado = std::make_unique<ProcessWatch>(std::move(proceso), procesos_->Handle(),
                                                 ids::kProcessEndedMessage, ++vigilancias_);
  estado_.ActivarMientras(std::move(nombre));
  // In place of the one before, if any. Where no worker could be made the program stays inactive
  // (it was: active, the worker is there), with nothing to watch.
  if (estado_.LimiteActual().tipo == engine::Limite::Tipo::Programa) {
    vigilado_ = std::move(vigilado);
  }
}

void Program::Oir(const engine::WorkerNotice& notice) {
  // Once the main window has closed the program is ending: what a worker still says is for nobody.
  if (!ventana_->Handle()) return;
  switch (notice.kind) {
    case engine::WorkerNotice::Kind::EyeLights:
      ventana_->CambiarLuces(notice.lights);
      break;
    case engine::WorkerNotice::Kind::Ended:
      estado_.FinHilo();
      break;
    case engine::WorkerNotice::Kind::KeyPress:
      estado_.TeclaLlego(notice.took);
      break;
  }
}

void Program::PulsarAtajo() {
  if (estado_.Activo()) {
    estado_.DesactivarAMano();
  } else {
    estado_.ActivarAMano();
  }
  // Whatever came of it: a worker that could not be made leaves the program inactive, and says so.
  bandeja_->AnnounceHotkey();
}

void Program::ElegirAtajo() {
  TFAtajo ventana(ventana_.get(), atajo_->Held(), [this](std::uint16_t combinacion) {
    if (combinacion == atajo_->Held()) return true;
    if (!atajo_->Set(combinacion)) return false;
    GuardarAtajo();
    return true;
  });
  ventana.ShowModal();
}

void Program::GuardarAtajo() {
  if (atajoGuardado_.Save(atajo_->Held()) == ERROR_SUCCESS || errorAtajoInformado_) return;
  errorAtajoInformado_ = true;
  ui::ShowMessageBox(ventana_->Handle(),
                     L"No se pudo guardar el atajo. Seguirá en efecto mientras el programa esté "
                     L"abierto, pero no se recordará la próxima vez.",
                     L"Error", MB_ICONERROR);
}

void Program::GuardarEleccion() {
  const bool permitir = estado_.PermiteSuspenderBloqueada();
  if (permitir == eleccionGuardada_) return;
  eleccionGuardada_ = permitir;
  if (eleccion_.Save(permitir) == ERROR_SUCCESS || errorEleccionInformado_) return;
  errorEleccionInformado_ = true;
  ui::ShowMessageBox(ventana_->Handle(),
                     L"No se pudo guardar la opción. Seguirá en efecto mientras el programa esté "
                     L"abierto, pero no se recordará la próxima vez.",
                     L"Error", MB_ICONERROR);
}

void Program::GuardarHorario() {
  // The times chosen rather than the bounds: "Deshabilitar" sets the bounds to 0 while the pickers
  // keep showing the times the user chose, and the next start shows those again.
  if (guardado_.Save(estado_.Elegido()) == ERROR_SUCCESS || errorAlGuardarInformado_) return;
  // Set before the box: its message loop runs the buttons, whose changes fail the same way.
  errorAlGuardarInformado_ = true;
  ui::ShowMessageBox(ventana_->Handle(),
                     L"No se pudo guardar el horario. Seguirá funcionando mientras el programa "
                     L"esté abierto, pero no se recordará la próxima vez.",
                     L"Error", MB_ICONERROR);
}

}  // namespace tizmo
