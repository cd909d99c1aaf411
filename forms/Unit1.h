// TFDaruzar, the main window: the mascot with its two eye lights, the status caption, the help
// icon, "Activar" and "Desactivar", and the timer that drives the schedule check. It owns the
// keep-awake state, shows it and hands the user's intents to it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>

#include "engine/keep_awake.h"
#include "engine/worker.h"
#include "shell/tray.h"
#include "ui/ui.h"

class TFOpciones;  // the schedule panel (forms/opciones)

namespace unit1 {

// Makes the worker, frozen, with `running` as its run flag; its platform posts eye-light changes
// and the worker's end to `notify`. Throws std::system_error when the thread cannot be created.
using WorkerFactory =
    std::function<std::unique_ptr<engine::Worker>(std::atomic<bool>& running, HWND notify)>;

// The program's own: the real thread, keybd_event, messages to the window.
std::unique_ptr<engine::Worker> RealWorker(std::atomic<bool>& running, HWND notify);

}  // namespace unit1

class TFDaruzar : public ui::Form {
 public:
  // `notify` adds, changes and removes the notification-area icon.
  explicit TFDaruzar(ui::Component* AOwner, unit1::WorkerFactory makeWorker = unit1::RealWorker,
                     shell::Notifier notify = shell::SystemNotifier());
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

  // The state this window shows; other views of it (and tests) reach it here.
  engine::KeepAwake& Estado() noexcept { return FEstado; }

  // The schedule panel, created in the constructor and made a child of this window at its end;
  // this window owns it and frees it with itself.
  TFOpciones* FMarcoOpciones = nullptr;

  // The notification-area icon, its menu and minimising into it.
  shell::Tray& Bandeja() noexcept { return *FBandeja; }

 protected:
  // Also receives the worker's messages (engine/win32_platform.h decodes them).
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  // Shows the state: the buttons (the focus moving with them), the caption, dark lights.
  void MostrarEstado();
  // Enables `ahora` and disables `antes`, moving the focus along.
  void PasarEstado(ui::Button& antes, ui::Button& ahora);
  void CambiarLuces(engine::EyeLights luces);

  engine::KeepAwake FEstado;
  // After the state it observes, so that it goes (and its icon with it) first.
  std::unique_ptr<shell::Tray> FBandeja;
};

// The main window, set by start-up.
extern TFDaruzar* FDaruzar;
