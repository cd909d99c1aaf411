// The program's entry: the command line, the application object, its title, the program's parts
// (app/program.h), the message loop. `TizmoVorneo.exe /bandeja` starts it in the notification
// area (see shell/autostart.h); an order on the command line goes to the instances that run, or
// starts one that carries it out (command/command_line.h); `/estado` only asks them. Exit code 2:
// a command line that is not understood, with nothing done; 3: instances run, and none of them
// took the order (or, for /estado, answered).
#include <windows.h>

#include <chrono>
#include <exception>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/console.h"
#include "app/process_watch.h"
#include "app/program.h"
#include "app/remote_command.h"
#include "app/worker_mailbox.h"
#include "base/names.h"
#include "base/system_dlls.h"
#include "forms/Unit1.h"
#include "settings/registry_schedule.h"
#include "shell/notify_icon.h"
#include "ui/application.h"

namespace {

// /estado's answer: an instance is active, or none is (or none runs).
constexpr int kSomeActive = 0;
constexpr int kNoneActive = 1;
constexpr int kBadCommandLine = 2;
constexpr int kOrderNotTaken = 3;
// How long a start with an order waits for another start that is becoming the instance: that one
// takes a few hundred milliseconds to make its windows.
constexpr std::chrono::seconds kStartPatience{10};

// /estado: a line for each instance, in its caption's words, to whoever started this process. It
// takes no start lock: it starts nothing, and a start still making its windows is not running yet.
// An instance that closes meanwhile runs no more and is left out; one that does not answer (hung,
// or out of reach) gets a line that says so and counts neither way.
int ReportState() {
  std::wstring lines;
  bool answered = false;
  bool active = false;
  bool silent = false;
  for (HWND instancia : tizmo::RunningInstances()) {
    if (const std::optional<tizmo::InstanceState> estado = tizmo::AskState(instancia)) {
      answered = true;
      active = active || estado->active;
      lines += estado->text + L"\r\n";
    } else if (::IsWindow(instancia)) {
      silent = true;
      lines += L"Tizmo no responde\r\n";
    }
  }
  if (!answered && !silent) lines = L"Tizmo no se está ejecutando\r\n";
  tizmo::WriteToStarter(lines);
  if (active) return kSomeActive;
  return answered || !silent ? kNoneActive : kOrderNotTaken;
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: system DLLs from System32 only, never the program's folder
  // (where the system can; Windows 7 without its update cannot, and the program still runs).
  base::LoadSystemDllsFromSystem32Only();

  const auto leida = command::Interpretar(command::Argumentos(::GetCommandLineW()));
  if (const auto* problema = std::get_if<std::wstring>(&leida)) {
    tizmo::ShowUsage(*problema);
    return kBadCommandLine;
  }
  const command::Orden orden = std::get<command::Orden>(leida);
  if (orden.accion == command::Accion::Ayuda) {
    tizmo::ShowUsage({});
    return 0;
  }
  if (orden.accion == command::Accion::Estado) return ReportState();
  if (orden.accion == command::Accion::Mientras && orden.nombre.empty() &&
      !tizmo::ProcessRuns(orden.valor)) {
    tizmo::ShowUsage(L"No hay ningún proceso en marcha con el número " +
                     std::to_wstring(orden.valor) + L".");
    return kBadCommandLine;
  }
  if (orden.accion == command::Accion::Mientras && !orden.nombre.empty() &&
      tizmo::BuscarProgramas({orden.nombre}).empty()) {
    tizmo::ShowUsage(L"No hay ningún proceso en marcha del programa " + orden.nombre + L".");
    return kBadCommandLine;
  }
  // Starts without an order make windows of their own. One with an order looks for the instances
  // under the lock, and one that finds none holds it until it is an instance itself, so that starts
  // at the same moment make exactly one.
  std::optional<tizmo::StartLock> arranque;
  if (orden.accion != command::Accion::Ninguna) {
    arranque.emplace(kStartPatience);
    // Each instance is a window of its own: every one of them takes the order.
    const std::vector<HWND> instancias = tizmo::RunningInstances();
    if (!instancias.empty()) {
      arranque->Release();
      bool tomada = false;
      for (HWND instancia : instancias) tomada = tizmo::SendOrder(instancia, orden) || tomada;
      return tomada ? 0 : kOrderNotTaken;
    }
    // With none, switching off or ending has nothing to act on; switching on starts one.
    if (orden.accion == command::Accion::Desactivar || orden.accion == command::Accion::Salir) {
      return 0;
    }
  }

  // Owns what the windows share, until the program ends.
  ui::Application app;
  try {
    app.Initialize();
    app.SetMainFormOnTaskBar(true);
    app.SetTitle(names::kTitle);
    tizmo::WorkerMailbox mailbox(app);
    tizmo::Program program(app, mailbox,
                           {.workers = tizmo::RealWorkers(mailbox.Handle()),
                            .schedule = settings::RegistrySchedule(),
                            .notify = shell::SystemNotifier()});
    FDaruzar = &program.Ventana();
    app.SetMainForm(program.Ventana());
    program.Ejecutor().Ejecutar(orden);
    // An instance now: the next start with an order finds it.
    if (arranque) arranque->Release();
    // Started at sign-in: only the notification-area icon, unless there is none to show (then
    // the window, so that the program is never running out of sight).
    if (orden.bandeja && program.Bandeja().Add()) {
      app.SetShowMainForm(false);
    }
    app.Run();
  } catch (const std::exception& e) {
    app.ShowException(&e);
  } catch (...) {
    app.ShowException(nullptr);
  }
  return 0;
}
