// The composition root: the program's parts, made here and nowhere else, and wired together. The
// keep-awake state (with the factory of its worker and the execution state that follows it), the
// remembered schedule, choice and hotkey, the main window, the notification-area icon, the
// session's watch and the hotkey; the windows show the state and hand the user's intents to it, and
// make nothing real themselves. The entry makes one with the real parts; the window tests make one
// with their own in place of the real ones, the same way.
#pragma once

#include <memory>

#include "app/process_watch.h"
#include "app/worker_mailbox.h"
#include "command/command_line.h"
#include "engine/keep_awake.h"
#include "engine/observers.h"
#include "settings/registry_choice.h"
#include "settings/registry_hotkey.h"
#include "settings/registry_schedule.h"
#include "shell/hotkey.h"
#include "shell/notify_icon.h"
#include "shell/session_watch.h"
#include "shell/tray.h"
#include "ui/message_window.h"

class TFDaruzar;

namespace ui {
class Application;
}

namespace tizmo {

// The real worker: its own thread, keybd_event, its messages to `mailbox`.
engine::KeepAwake::WorkerFactory RealWorkers(HWND mailbox);

class Program {
 public:
  // What is real in the program and stands in for it in the tests.
  struct Parts {
    engine::KeepAwake::WorkerFactory workers;
    settings::RegistrySchedule schedule;
    shell::Notifier notify;
  };

  // Makes the parts, the main window hidden: the schedule an earlier run left, the worker frozen,
  // the icon asked for once the window has been painted, the hotkey remembered held (unless
  // another program holds it: then, silently, none), and a schedule in force acting at once.
  // The worker's messages come to `mailbox`, which must outlive this. Throws what the windows
  // throw when they cannot be made.
  Program(ui::Application& app, WorkerMailbox& mailbox, Parts parts);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TFDaruzar& Ventana() noexcept { return *ventana_; }
  shell::Tray& Bandeja() noexcept { return *bandeja_; }
  engine::KeepAwake& Estado() noexcept { return estado_; }
  shell::Hotkey& Atajo() noexcept { return *atajo_; }

  // "Atajo de teclado…": the hotkey window, modal over the main window.
  void ElegirAtajo();

  // Carries out an order from a command line, this process's or one that a new process sent: as
  // the buttons and the menu do. /mientras needs the process still running; gone by now, the
  // order changes nothing. /bandeja and /? are the entry's.
  void Ejecutar(const command::Orden& orden);

 private:
  // Writes the schedule for the next start; a failure is reported once per run.
  void GuardarHorario();
  // Writes the choice for locked sessions when it changed; a failure is reported once per run.
  void GuardarEleccion();
  // What the worker's messages say.
  void Oir(const engine::WorkerNotice& notice);
  // Active while the process `pid` runs.
  void ActivarMientras(DWORD pid);
  // The hotkey pressed: "Activar" or "Desactivar" by hand, and the new state told by the icon.
  void PulsarAtajo();
  // Writes the hotkey for the next start; a failure is reported once per run.
  void GuardarAtajo();

  ui::Application& app_;
  settings::RegistrySchedule guardado_;
  settings::RegistryChoice eleccion_;
  settings::RegistryHotkey atajoGuardado_;
  bool eleccionGuardada_ = false;
  bool errorAlGuardarInformado_ = false;
  bool errorEleccionInformado_ = false;
  bool errorAtajoInformado_ = false;
  engine::KeepAwake estado_;
  engine::Subscription retener_;
  std::unique_ptr<TFDaruzar> ventana_;
  std::unique_ptr<shell::Tray> bandeja_;
  std::unique_ptr<shell::SessionWatch> sesion_;
  std::unique_ptr<shell::Hotkey> atajo_;
  engine::Subscription guardar_;
  engine::Subscription guardarEleccion_;
  engine::Subscription buzon_;
  // While an activation lasts as long as a process: the watch on it, and the window its end is
  // posted to (made the first time). Each watch has a number of its own, so that a late post from
  // one that was let go is not taken for the end of the next.
  std::unique_ptr<ui::MessageWindow> procesos_;
  std::unique_ptr<ProcessWatch> vigilado_;
  WPARAM vigilancias_ = 0;
  engine::Subscription vigilar_;
};

}  // namespace tizmo
