#include "forms/Unit1.h"

#include <chrono>
#include <exception>
#include <optional>
#include <utility>

#include "engine/win32_platform.h"
#include "engine/worker.h"
#include "forms/UAyuda.h"
#include "forms/opciones.h"

TFDaruzar* FDaruzar = nullptr;

namespace {

unit1::PlatformFactory& PlatformFactoryInUse() {
  static unit1::PlatformFactory factory;
  return factory;
}

unit1::WorkerFactory& WorkerFactoryInUse() {
  static unit1::WorkerFactory factory;
  return factory;
}

}  // namespace

namespace unit1 {

PlatformFactory SetPlatformFactory(PlatformFactory factory) {
  return std::exchange(PlatformFactoryInUse(), std::move(factory));
}

WorkerFactory SetWorkerFactory(WorkerFactory factory) {
  return std::exchange(WorkerFactoryInUse(), std::move(factory));
}

}  // namespace unit1

TFDaruzar::TFDaruzar(ui::Component* AOwner) : ui::Form(AOwner, Formulario(*this)) {
  // The schedule panel belongs to this window and is freed with it.
  FMarcoOpciones = &ui::CreateOwned<TFOpciones>(*this);
  CrearHilo();
  // The last child added: when shown, the panel lies over the window's own controls.
  FMarcoOpciones->SetParent(*this);
}

TFDaruzar::~TFDaruzar() {
  // The worker posts to this window: it stops before the window goes.
  Hilo.reset();
  if (FDaruzar == this) FDaruzar = nullptr;
}

bool TFDaruzar::CrearHilo() {
  // The run flag belongs to the worker about to start; with no worker it stays clear.
  Ejecutando = true;
  try {
    const unit1::PlatformFactory& makePlatform = PlatformFactoryInUse();
    std::shared_ptr<engine::Platform> platform =
        makePlatform ? makePlatform(Handle()) : std::make_shared<engine::Win32Platform>(Handle());
    const unit1::WorkerFactory& makeWorker = WorkerFactoryInUse();
    Hilo = makeWorker ? makeWorker(Ejecutando, std::move(platform))
                      : std::make_unique<engine::Worker>(Ejecutando, std::move(platform));
    return Hilo != nullptr;
  } catch (const std::exception&) {
    Hilo.reset();
    Ejecutando = false;
    FInformandoError = true;
    ui::ShowMessageBox(Handle(), L"Error al crear el thread", L"Error", MB_ICONERROR);
    FInformandoError = false;
    return false;
  }
}

void TFDaruzar::Activar() {
  // A worker that ended through an error is replaced, and so is one that could not be created.
  if (Hilo && !Hilo->Alive()) Hilo.reset();
  if (!Hilo && !CrearHilo()) return;
  Hilo->Unfreeze();
  PasarEstado(Button1, Button2);
  Panel1.SetCaption(L"Tizmo activo");
}

void TFDaruzar::Desactivar() {
  if (Hilo) Hilo->Freeze();
  MostrarInactivo();
}

void TFDaruzar::MostrarInactivo() {
  PasarEstado(Button2, Button1);
  Image2.Hide();
  Image3.Hide();
  Panel1.SetCaption(L"Tizmo inactivo");
}

void TFDaruzar::PasarEstado(ui::Button& antes, ui::Button& ahora) {
  // The button that is enabled now takes the focus from the one that is disabled, so that one key
  // toggles the program back and forth.
  ahora.SetEnabled(true);
  if (antes.Focused()) ahora.SetFocus();
  antes.SetEnabled(false);
}

void TFDaruzar::Button1Click(ui::Component&) {
  if (FInformandoError) return;
  Activar();
  // A manual choice takes the schedule out of force; its bounds and the pickers stay.
  FMarcoOpciones->FHabilitado = false;
}

void TFDaruzar::Button2Click(ui::Component&) {
  if (FInformandoError) return;
  Desactivar();
  FMarcoOpciones->FHabilitado = false;
}

void TFDaruzar::FormClose(ui::Component&, ui::CloseAction& Action) {
  if (HiloVivo()) {
    // Stop clears the run flag and cuts the worker's wait short; it ends within milliseconds,
    // frozen or not. Lights and window go out of sight before the wait.
    Hilo->Stop();
    Image2.Hide();
    Image3.Hide();
    Image1.Invalidate();
    Hide();
    Hilo->WaitForEnd(std::chrono::milliseconds(200));
  }
  Hilo.reset();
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
  FMarcoOpciones->Show();
  if (porTeclado) FMarcoOpciones->TimePicker1.SetFocus();
}

// The schedule check: while the schedule is in force, the program is switched on inside the daily
// window and off outside it. It acts only where the state differs, so each state is entered once,
// and not at all while a failed start is being reported.
void TFDaruzar::Timer1Timer(ui::Component&) {
  const TFOpciones& horario = *FMarcoOpciones;
  if (FInformandoError || !horario.FHabilitado) return;
  const double now = ui::Time();
  if (opciones::DentroDeVentana(now, horario.FDesde, horario.FHasta)) {
    if (Button1.Enabled()) Activar();
  } else {
    if (Button2.Enabled()) Desactivar();
  }
}

void TFDaruzar::CambiarLuces(engine::EyeLights luces) {
  // The worker's blink signal (Parpadear) reaches the lights here, on the UI thread, in the order
  // it was posted. A "show" posted just before a freeze can arrive after Desactivar: a light may
  // always go dark, but it comes on only while the program is active and not closing.
  const bool puedeEncender = Button2.Enabled() && HiloVivo();
  if (!luces.left || puedeEncender) Image2.SetVisible(luces.left);
  if (!luces.right || puedeEncender) Image3.SetVisible(luces.right);
}

void TFDaruzar::FinHilo() {
  // The worker ended through an error (after its message box). If Activar has started a fresh one
  // meanwhile, that one is alive and this notice is stale.
  if (Hilo && !Hilo->Alive()) {
    Hilo.reset();
    MostrarInactivo();
  }
}

bool TFDaruzar::HiloVivo() const {
  return Hilo && Hilo->Alive();
}

LRESULT TFDaruzar::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  const std::optional<engine::WorkerNotice> notice =
      engine::DecodeWorkerMessage(msg, wparam, lparam);
  if (!notice) return ui::Form::HandleMessage(msg, wparam, lparam);
  switch (notice->kind) {
    case engine::WorkerNotice::Kind::EyeLights:
      CambiarLuces(notice->lights);
      break;
    case engine::WorkerNotice::Kind::Ended:
      FinHilo();
      break;
  }
  return 0;
}
