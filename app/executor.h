// The one place where orders become calls on the keep-awake state. Every way in (the buttons and
// Esc, the icon's menu, "Hasta las…", the schedule panel, the hotkey, a command line) hands its
// order here; so does the state's own clock, a once-a-second timer on a message-only window of the
// executor's own, which also hears the end of a process an activation waits for. Times are read
// from one clock (ui/clock.h) and given to the state as times. UI thread only.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>

#include "app/process_watch.h"
#include "command/orden.h"
#include "engine/keep_awake.h"
#include "engine/observers.h"
#include "ui/message_window.h"

namespace ui {
class AppContext;
}

namespace tizmo {

// The text of the executor's window, by which tools tell it from the program's other ones.
inline constexpr wchar_t kClockWindowName[] = L"Tizmo Vorneo: reloj";

class Executor {
 public:
  // What carrying out some orders needs from outside the state.
  struct Hooks {
    std::function<void()> salir;    // Salir: the main window's own close, in its own message
    std::function<void()> alterno;  // after Alternar: the new state told out of sight of the window
  };

  // Starts the state's clock. Throws base::Error when its window or timer cannot be made.
  Executor(ui::AppContext& app, engine::KeepAwake& estado, Hooks hooks);
  ~Executor();
  Executor(const Executor&) = delete;
  Executor& operator=(const Executor&) = delete;

  // Once the program's parts are made: the listed programs watched from now on (one that runs
  // already makes the program active), and a schedule in force acting now rather than a second
  // later at the clock's first look.
  void Empezar();
  // Carries out `orden` now. A /mientras for a process gone by now changes nothing; /bandeja and
  // /? are the entry's.
  void Ejecutar(const command::Orden& orden);
  // Ejecutar, for the ways in to hold.
  command::Ordenar Ordenes() {
    return [this](const command::Orden& orden) { Ejecutar(orden); };
  }

 private:
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // Active while the process `pid` runs; or while any process of the program `nombre` runs.
  void ActivarMientras(DWORD pid);
  void ActivarMientras(const std::wstring& nombre);
  // The watches' looks: at their timers, and when a process they wait for ends.
  void MirarMientras();
  void MirarProgramas();

  engine::KeepAwake& estado_;
  Hooks hooks_;
  ui::MessageWindow reloj_;
  // While an activation lasts as long as a process: the watch on it. Each watch has a number of
  // its own, so that a late post from one that was let go is not taken for the end of the next.
  std::unique_ptr<ProcessWatch> vigilado_;
  // Or as long as a program runs in any of its processes.
  std::unique_ptr<ProgramsWatch> mientras_;
  WPARAM vigilancias_ = 0;
  engine::Subscription vigilar_;
  // The programs the user listed: which of them run, for the state.
  ProgramsWatch programas_;
  engine::Subscription listados_;
};

}  // namespace tizmo
