#include "app/program.h"

#include <string>
#include <utility>
#include <vector>

#include "base/error.h"
#include "engine/avisos.h"
#include "engine/win32_platform.h"
#include "engine/win32_power.h"
#include "engine/worker.h"
#include "forms/UAtajo.h"
#include "forms/UMientras.h"
#include "forms/UProgramas.h"
#include "forms/Unit1.h"
#include "shell/running_programs.h"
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
    : estado_(
          std::move(parts.workers),
          [this] {
            ui::ShowMessageBox(ventana_ ? ventana_->Handle() : nullptr, L"Error al crear el thread",
                               L"Error", MB_ICONERROR);
          },
          ui::Now().time),
      poder_(parts.power),
      recuerdos_(std::move(parts.schedule), [this](const std::wstring& text) {
        ui::ShowMessageBox(ventana_->Handle(), text, L"Error", MB_ICONERROR);
      }) {
  // The system is held awake exactly while the state says so, from the UI thread, which lives as
  // long as the program (the execution state, where it stands in, is that thread's). The reason is
  // the caption's text: given when the hold is taken, and renewed when the text changes while
  // held. The state tells its views of every change, most of which leave the text as it was: the
  // hold compares, and renews only a new text.
  retener_ = estado_.ObserveRetencion([this](bool retener) {
    if (retener) {
      poder_.Hold(TextoDelEstado());
    } else {
      poder_.Release();
    }
  });
  razon_ = estado_.Observe([this] {
    if (estado_.RetieneSistema()) poder_.Hold(TextoDelEstado());
  });
  // Before any view: the panel, whenever it is made, shows the schedule an earlier run left.
  recuerdos_.RestoreState(estado_);
  ejecutor_ = std::make_unique<Executor>(
      app, estado_,
      Executor::Hooks{// As the close box: the window's own close, in its own message.
                      .salir =
                          [this] {
                            base::Check(::PostMessageW(ventana_->Handle(), WM_CLOSE, 0, 0),
                                        "PostMessageW(WM_CLOSE)");
                          },
                      .alterno = [this] { bandeja_->AnnounceHotkey(); }});
  const command::Ordenar ordenar = ejecutor_->Ordenes();
  ventana_ = std::make_unique<TFDaruzar>(&app, estado_, ordenar);
  estado_.CrearHilo();
  buzon_ = mailbox.Listen([this](const engine::WorkerNotice& notice) { Oir(notice); });
  TFDaruzar& ventana = *ventana_;
  bandeja_ = std::make_unique<shell::Tray>(
      ventana, estado_, ordenar,
      shell::TrayActions{.schedule = [&ventana] { ventana.MostrarHorario(); },
                         .help = [&ventana] { ventana.MostrarAyuda(); },
                         .untilTime = [&ventana] { ventana.ActivarHastaLas(); },
                         .hotkey = [this] { ElegirAtajo(); },
                         .whileRunning = [this] { ElegirPrograma(); },
                         .programs = [this] { MostrarProgramas(); }},
      std::move(parts.notify));
  ventana.OcultarAlMinimizar = [this] { return bandeja_->HideWindow(); };
  sesion_ = std::make_unique<shell::SessionWatch>(
      app, ventana.Handle(), [this](engine::Sesion sesion) { estado_.CambioDeSesion(sesion); });
  atajo_ = std::make_unique<shell::Hotkey>(
      app, [ordenar] { ordenar({.accion = command::Accion::Alternar}); });
  recuerdos_.RestoreHotkey(*atajo_);
  recuerdos_.Watch(estado_, *atajo_);
  ordenes_ = std::make_unique<OrderInbox>(app, ordenar, [this] {
    return InstanceState{.active = estado_.Activo(), .text = TextoDelEstado()};
  });
  ejecutor_->Empezar();
}

// Other processes' orders stop first; the icon and its window go before the main window, and the
// worker (with the state) last.
Program::~Program() = default;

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

void Program::ElegirAtajo() {
  TFAtajo ventana(ventana_.get(), atajo_->Held(),
                  [this](std::uint16_t combinacion) { return atajo_->Choose(combinacion); });
  ventana.ShowModal();
}

void Program::ElegirPrograma() {
  std::vector<TFMientras::Programa> programas;
  for (shell::RunningProgram& p : shell::RunningPrograms()) {
    programas.push_back({std::move(p.nombre), std::move(p.titulo)});
  }
  TFMientras ventana(ventana_.get(), std::move(programas), ejecutor_->Ordenes());
  ventana.Elegir();
}

void Program::MostrarProgramas() {
  TFProgramas ventana(
      ventana_.get(), [this] { return estado_.Programas(); }, ejecutor_->Ordenes());
  ventana.ShowModal();
}

std::wstring Program::TextoDelEstado() const {
  const auto fin = estado_.LimiteActual().fin;
  return engine::TextoDelEstado(estado_,
                                {ui::LocalHourMinute(fin), ui::OnALaterDay(fin, ui::Now().wall)});
}

}  // namespace tizmo
