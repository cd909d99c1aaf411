// The program's entry: the application object, its title, the program's parts (app/program.h),
// the message loop. `TizmoVorneo.exe /bandeja` starts it in the notification area (see
// shell/autostart.h).
#include <windows.h>

#include <exception>

#include "app/program.h"
#include "app/worker_mailbox.h"
#include "base/names.h"
#include "base/system_dlls.h"
#include "forms/Unit1.h"
#include "settings/registry_schedule.h"
#include "shell/autostart.h"
#include "shell/notify_icon.h"
#include "ui/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: system DLLs from System32 only, never the program's folder
  // (where the system can; Windows 7 without its update cannot, and the program still runs).
  base::LoadSystemDllsFromSystem32Only();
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
    // Started at sign-in: only the notification-area icon, unless there is none to show (then
    // the window, so that the program is never running out of sight).
    if (shell::AsksForTray(::GetCommandLineW()) && program.Bandeja().Add()) {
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
