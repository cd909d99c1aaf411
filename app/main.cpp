// The program's entry: the application object, its title, the main window, the message loop.
// `TizmoVorneo.exe /bandeja` starts it in the notification area (see shell/autostart.h).
#include <windows.h>

#include <exception>

#include "base/names.h"
#include "base/system_dlls.h"
#include "forms/Unit1.h"
#include "shell/autostart.h"
#include "ui/application.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  // Before anything can load a DLL: system DLLs from System32 only, never the program's folder
  // (where the system can; Windows 7 without its update cannot, and the program still runs).
  base::LoadSystemDllsFromSystem32Only();
  // Owns the main window and everything the windows share, until the program ends.
  ui::Application app;
  try {
    app.Initialize();
    app.SetMainFormOnTaskBar(true);
    app.SetTitle(names::kTitle);
    app.CreateForm(FDaruzar);
    // Started at sign-in: only the notification-area icon, unless there is none to show (then
    // the window, so that the program is never running out of sight).
    if (shell::AsksForTray(::GetCommandLineW()) && FDaruzar->Bandeja().Add()) {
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
