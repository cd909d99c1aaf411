// The main window's second view of the keep-awake state: the notification-area icon (lit eyes
// while active, dark while not, with a tip that says so), its context menu, and minimising into
// the notification area. Owned by the main window, which hands it its own messages first.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "base/handle.h"
#include "engine/keep_awake.h"
#include "shell/autostart.h"
#include "shell/notify_icon.h"
#include "ui/form.h"

namespace shell {

// The window's own intents that the menu offers; `help` may run a modal loop.
struct TrayActions {
  std::function<void()> schedule;
  std::function<void()> help;
};

// The menu's commands.
enum TrayCommand : UINT {
  kAbrir = 1,
  kActivar,
  kDesactivar,
  kHorario,
  kAyuda,
  kIniciarConWindows,
  kSalir,
};

// The message the icon's events come as.
inline constexpr UINT kTrayMessage = WM_APP + 3;

class Tray {
 public:
  // Adds the icon for `window` as soon as the window has been painted, unless Add comes first;
  // where adding fails the window behaves as if there were no notification area.
  Tray(ui::Form& window, engine::KeepAwake& state, TrayActions actions,
       Notifier notify = SystemNotifier(), Autostart autostart = Autostart());
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Adds the icon now, if it is not there yet; returns whether it is there.
  bool Add();

  // Whether the icon is in the notification area.
  bool Shown() const noexcept { return icon_.Added(); }

  // The icon's events, TaskbarCreated, minimising and the end of the session; nothing when the
  // message is not one of these and goes on to the window.
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

  // The context menu as it is now: "Abrir" (default), "Activar" or "Desactivar", "Horario…",
  // "Ayuda", "Iniciar con Windows" (checked when the Run value starts this .exe), "Salir".
  base::UniqueMenu Menu() const;
  // Shows the menu at `at` (screen coordinates) and carries out what is chosen.
  void ShowMenu(POINT at);
  void Carry(UINT command);

  // Shows the window and brings it to the front, where it was, with the focus where it was.
  void Open();

 private:
  void ShowState();
  bool AddIcon();
  base::UniqueIcon Picture(bool active) const;
  void ToggleAutostart();

  ui::Form& window_;
  engine::KeepAwake& state_;
  TrayActions actions_;
  Autostart autostart_;
  UINT taskbarCreated_;
  NotifyIcon icon_;
  base::UniqueIcon picture_;  // the one the icon shows; the shell copies it, but keep it alive
  bool shownActive_ = false;
};

}  // namespace shell
