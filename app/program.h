// The composition root: the program's parts, made here and nowhere else, and wired together. The
// keep-awake state (with the factory of its worker and the power hold that follows it), the
// executor that alone turns orders into calls on it, what is remembered, the main window, the
// notification-area icon, the session's watch, the hotkey and the window for other processes'
// orders; the windows show the state and hand their orders to the executor, and make nothing real
// themselves. The entry makes one with the real parts; the window tests make one with their own in
// place of the real ones, the same way.
#pragma once

#include <memory>
#include <string>

#include "app/executor.h"
#include "app/remembered.h"
#include "app/remote_command.h"
#include "app/worker_mailbox.h"
#include "command/orden.h"
#include "engine/keep_awake.h"
#include "engine/observers.h"
#include "engine/win32_power.h"
#include "settings/registry_schedule.h"
#include "shell/hotkey.h"
#include "shell/notify_icon.h"
#include "shell/session_watch.h"
#include "shell/tray.h"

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
    // How the system is held awake: the system's power calls, unless a test gives its own.
    engine::PowerCalls power = engine::PowerCalls::System();
  };

  // Makes the parts, the main window hidden: what an earlier run left, the worker frozen, the icon
  // asked for once the window has been painted, the hotkey remembered held (unless another program
  // holds it: then, silently, none), other processes' orders taken, and a listed program that runs
  // or a schedule in force acting at once. The worker's messages come to `mailbox`, which must
  // outlive this. Throws what the windows throw when they cannot be made.
  Program(ui::Application& app, WorkerMailbox& mailbox, Parts parts);
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  TFDaruzar& Ventana() noexcept { return *ventana_; }
  shell::Tray& Bandeja() noexcept { return *bandeja_; }
  engine::KeepAwake& Estado() noexcept { return estado_; }
  shell::Hotkey& Atajo() noexcept { return *atajo_; }
  // Where every order is carried out: the entry hands it the command line's.
  Executor& Ejecutor() noexcept { return *ejecutor_; }

  // "Atajo de teclado…": the hotkey window, modal over the main window.
  void ElegirAtajo();
  // "Activar mientras se ejecute…": the programs running now, one to pick; modal over the main
  // window.
  void ElegirPrograma();
  // "Programas…": the programs whose running keeps the program active; modal over the main window.
  void MostrarProgramas();

  // The state in the caption's words, with an end read on the user's clock now: the reason given
  // to the system and to scripts.
  std::wstring TextoDelEstado() const;

 private:
  // What the worker's messages say.
  void Oir(const engine::WorkerNotice& notice);

  engine::KeepAwake estado_;
  // The system held awake while the state says so, with the caption's text as the reason; let go
  // when the program goes, after the subscriptions that hold it.
  engine::PowerHold poder_;
  Remembered recuerdos_;
  engine::Subscription retener_;
  engine::Subscription razon_;
  std::unique_ptr<Executor> ejecutor_;
  std::unique_ptr<TFDaruzar> ventana_;
  std::unique_ptr<shell::Tray> bandeja_;
  std::unique_ptr<shell::SessionWatch> sesion_;
  std::unique_ptr<shell::Hotkey> atajo_;
  std::unique_ptr<OrderInbox> ordenes_;
  engine::Subscription buzon_;
};

}  // namespace tizmo
