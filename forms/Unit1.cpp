#include "forms/Unit1.h"

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

#include "engine/win32_platform.h"
#include "forms/UAyuda.h"
#include "forms/opciones.h"

TFDaruzar* FDaruzar = nullptr;

namespace unit1 {

std::unique_ptr<engine::Worker> RealWorker(std::atomic<bool>& running, HWND notify) {
  return std::make_unique<engine::Worker>(running, std::make_shared<engine::Win32Platform>(notify));
}

}  // namespace unit1

TFDaruzar::TFDaruzar(ui::Component* AOwner, unit1::WorkerFactory makeWorker,
                     settings::RegistrySchedule guardado, shell::Notifier notify)
    : ui::Form(AOwner, Formulario(*this)),
      FGuardado(std::move(guardado)),
      FEstado([this, makeWorker = std::move(makeWorker)](
                  std::atomic<bool>& running) { return makeWorker(running, Handle()); },
              [this] {
                ui::ShowMessageBox(Handle(), L"Error al crear el thread", L"Error", MB_ICONERROR);
              },
              ui::Time()) {
  // The panel's pickers, whenever it is made, show the schedule an earlier run left.
  if (const std::optional<engine::Horario> guardado = FGuardado.Load()) {
    FEstado.Restaurar(*guardado);
  }
  FEstado.CrearHilo();
  FVista = FEstado.Observe([this] { MostrarEstado(); });
  FGuardar = FEstado.ObserveSchedule([this] { GuardarHorario(); });
  // "Horario…" in the icon's menu: the schedule, the focus on its first picker.
  auto horario = [this] {
    MarcoOpciones().Show();
    MarcoOpciones().TimePicker1.SetFocus();
  };
  FBandeja = std::make_unique<shell::Tray>(
      *this, FEstado,
      shell::TrayActions{.schedule = horario, .help = [this] { Image4Click(*this); }},
      std::move(notify));
  // A schedule in force acts now, not a second later at the timer's first tick.
  FEstado.ComprobarHorario(ui::Time());
}

TFDaruzar::~TFDaruzar() {
  if (FDaruzar == this) FDaruzar = nullptr;
}

void TFDaruzar::Activar() {
  FEstado.Activar();
}

void TFDaruzar::Desactivar() {
  FEstado.Desactivar();
}

void TFDaruzar::MostrarEstado() {
  if (FEstado.Activo()) {
    PasarEstado(Button1, Button2);
    Panel1.SetCaption(L"Tizmo activo");
  } else {
    PasarEstado(Button2, Button1);
    Image2.Hide();
    Image3.Hide();
    Panel1.SetCaption(L"Tizmo inactivo");
  }
}

void TFDaruzar::PasarEstado(ui::Button& antes, ui::Button& ahora) {
  // The button that is enabled now takes the focus from the one that is disabled, so that one key
  // toggles the program back and forth.
  ahora.SetEnabled(true);
  if (antes.Focused()) ahora.SetFocus();
  antes.SetEnabled(false);
}

// A manual choice takes the schedule out of force; its bounds and the pickers stay.
void TFDaruzar::Button1Click(ui::Component&) {
  FEstado.ActivarAMano();
}

void TFDaruzar::Button2Click(ui::Component&) {
  FEstado.DesactivarAMano();
}

void TFDaruzar::FormClose(ui::Component&, ui::CloseAction& Action) {
  if (FEstado.Detener()) {
    // Lights and window go out of sight before the wait.
    Image2.Hide();
    Image3.Hide();
    Image1.Invalidate();
    Hide();
  }
  FEstado.Esperar(std::chrono::milliseconds(200));
  Action = ui::CloseAction::caFree;
}

void TFDaruzar::Image4Click(ui::Component&) {
  // A fresh window for each showing, freed as soon as it is closed.
  auto ayuda = std::make_unique<TFAyuda>(this);
  ayuda->ShowModal();
}

void TFDaruzar::Image1DblClick(ui::Component&) {
  // A mouse press gives the focus back at once, so a focused mascot means Enter or Space: the
  // keyboard user goes on in the first picker.
  const bool porTeclado = Image1.Focused();
  MarcoOpciones().Show();
  if (porTeclado) MarcoOpciones().TimePicker1.SetFocus();
}

TFOpciones& TFDaruzar::MarcoOpciones() {
  if (!FMarcoOpciones) {
    FMarcoOpciones = &ui::CreateOwned<TFOpciones>(*this, FEstado);
    // The last child added: when shown, the panel lies over the window's own controls.
    FMarcoOpciones->SetParent(*this);
  }
  return *FMarcoOpciones;
}

// The schedule check, once a second.
void TFDaruzar::Timer1Timer(ui::Component&) {
  FEstado.ComprobarHorario(ui::Time());
}

void TFDaruzar::GuardarHorario() {
  // The times chosen rather than the bounds: "Deshabilitar" sets the bounds to 0 while the pickers
  // keep showing the times the user chose, and the next start shows those again.
  if (FGuardado.Save(FEstado.Elegido()) == ERROR_SUCCESS || FErrorAlGuardarInformado) return;
  // Set before the box: its message loop runs the buttons, whose changes fail the same way.
  FErrorAlGuardarInformado = true;
  ui::ShowMessageBox(Handle(),
                     L"No se pudo guardar el horario. Seguirá funcionando mientras el programa "
                     L"esté abierto, pero no se recordará la próxima vez.",
                     L"Error", MB_ICONERROR);
}

void TFDaruzar::CambiarLuces(engine::EyeLights luces) {
  // The worker's blink signal (Parpadear) reaches the lights here, on the UI thread, in the order
  // it was posted. A light may always go dark; it comes on only while the state allows.
  const bool puedeEncender = FEstado.LucesPermitidas();
  if (!luces.left || puedeEncender) Image2.SetVisible(luces.left);
  if (!luces.right || puedeEncender) Image3.SetVisible(luces.right);
}

LRESULT TFDaruzar::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  const std::optional<engine::WorkerNotice> notice =
      engine::DecodeWorkerMessage(msg, wparam, lparam);
  if (!notice) {
    // Minimised, the window waits in the notification area; without an icon it minimises as it
    // always did.
    if (msg == WM_SYSCOMMAND && (wparam & 0xFFF0) == SC_MINIMIZE && FBandeja &&
        FBandeja->HideWindow()) {
      return 0;
    }
    if (msg == WM_ENDSESSION && wparam && (lparam & ENDSESSION_CLOSEAPP)) {
      // An installer's restart manager closes the program to replace its files, and waits for the
      // process to end: it ends as "Salir" ends it. A session that ends for good ends the process
      // right after this message, and nothing need be done.
      Close();
      return 0;
    }
    return ui::Form::HandleMessage(msg, wparam, lparam);
  }
  switch (notice->kind) {
    case engine::WorkerNotice::Kind::EyeLights:
      CambiarLuces(notice->lights);
      break;
    case engine::WorkerNotice::Kind::Ended:
      FEstado.FinHilo();
      break;
  }
  return 0;
}
