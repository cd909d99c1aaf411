// TFDaruzar, the main window: the mascot with its two eye lights, the status caption, the help
// icon, "Activar" and "Desactivar", and the timer that drives the schedule check. It creates the
// keep-awake worker and holds the activation state in the enabled state of its two buttons.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>

#include "engine/worker.h"
#include "ui/ui.h"

class TFOpciones;  // the schedule panel (forms/opciones)

class TFDaruzar : public ui::Form {
 public:
  explicit TFDaruzar(ui::Component* AOwner);
  ~TFDaruzar() override;

  ui::Panel& Panel1;
  ui::Panel& Panel2;
  ui::ImageButton& Image1;
  ui::Panel& Panel3;
  ui::Button& Button1;
  ui::Button& Button2;
  ui::Image& Image2;
  ui::Image& Image3;
  ui::ImageButton& Image4;
  ui::Timer& Timer1;

  void Button1Click(ui::Component& Sender);
  void Button2Click(ui::Component& Sender);
  void FormClose(ui::Component& Sender, ui::CloseAction& Action);
  void Image4Click(ui::Component& Sender);
  void Image1DblClick(ui::Component& Sender);
  void Timer1Timer(ui::Component& Sender);

  // Active: the worker runs its cycle, "Activar" disabled, "Desactivar" enabled.
  void Activar();
  // Inactive: the worker frozen, lights dark, "Activar" enabled, "Desactivar" disabled.
  void Desactivar();

  // The schedule panel, created in the constructor and made a child of this window at its end;
  // this window owns it and frees it with itself.
  TFOpciones* FMarcoOpciones = nullptr;

 protected:
  // Also receives the worker's messages (engine/win32_platform.h decodes them).
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  // Sets the run flag, creates the worker frozen into Hilo; on failure clears the flag and reports
  // it. Returns whether there is a worker now.
  bool CrearHilo();
  // There is a worker and it will run on: not ended, not stopped.
  bool HiloVivo() const;
  void MostrarInactivo();
  // Disables `antes` and enables `ahora`, moving the focus along with the state.
  void PasarEstado(ui::Button& antes, ui::Button& ahora);
  void CambiarLuces(engine::EyeLights luces);
  void FinHilo();

  // The report of a worker that could not be created is up. Its modal box's message loop still
  // runs Timer1 and could run the buttons' handlers; they do nothing until it is dismissed, or
  // each of them would try again and stack another box.
  bool FInformandoError = false;
};

// The main window, set by start-up.
extern TFDaruzar* FDaruzar;
// The run flag Ejecutando and the worker Hilo are the engine's (engine/worker.h).

// What TFDaruzar takes from outside to make its worker. The program uses the defaults; tests
// replace them (a failing creation, a platform that fails a cycle, a virtual clock).
namespace unit1 {

// Makes the worker's platform, which posts eye-light changes and the worker's end to `notify`.
using PlatformFactory = std::function<std::shared_ptr<engine::Platform>(HWND notify)>;
// Makes the worker, frozen; throws std::system_error when the thread cannot be created.
using WorkerFactory = std::function<std::unique_ptr<engine::Worker>(
    std::atomic<bool>& running, std::shared_ptr<engine::Platform> platform)>;

// Each returns the factory it replaces; an empty one restores the default.
PlatformFactory SetPlatformFactory(PlatformFactory factory);
WorkerFactory SetWorkerFactory(WorkerFactory factory);

}  // namespace unit1
