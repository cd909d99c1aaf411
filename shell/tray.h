// The main window's second view of the keep-awake state: the notification-area icon (lit eyes
// while active, dark while not, with a tip that says so), its context menu, and minimising into
// the notification area. Its messages come to a window of its own: hidden, top-level so that
// TaskbarCreated and the session's end reach it, and owned by the main window, so that the icon
// goes with it however it goes.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

#include "base/handle.h"
#include "base/ids.h"
#include "command/orden.h"
#include "engine/keep_awake.h"
#include "shell/autostart.h"
#include "shell/notify_icon.h"
#include "ui/form.h"
#include "ui/message_window.h"

namespace shell {

// The text of the icon's own window, by which tools tell it from the program's other ones.
inline constexpr wchar_t kIconWindowName[] = L"Tizmo Vorneo: icono";

// The window's own intents that the menu offers; `help` may run a modal loop.
struct TrayActions {
  std::function<void()> schedule;
  std::function<void()> help;
  std::function<void()> untilTime;     // "Hasta las…": asks for the time, may run a modal loop
  std::function<void()> hotkey;        // "Atajo de teclado…": may run a modal loop
  std::function<void()> whileRunning;  // "Activar mientras se ejecute…": may run a modal loop
  std::function<void()> programs;      // "Programas…": may run a modal loop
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
  kPermitirSuspender,
  // "Activar durante": a while, then "Hasta las…".
  kDurante15,
  kDurante30,
  kDurante60,
  kDurante120,
  kDurante240,
  kHastaLas,
  kAtajo,
  kMientras,  // "Activar durante" → "Activar mientras se ejecute…"
  kProgramas,
};

class Tray {
 public:
  // Adds the icon for `window` as soon as the window has been painted, unless Add comes first;
  // where adding fails the window behaves as if there were no notification area.
  // The menu's orders on the state go to `ordenar`.
  Tray(ui::Form& window, engine::KeepAwake& state, command::Ordenar ordenar, TrayActions actions,
       Notifier notify = SystemNotifier(), Autostart autostart = Autostart());
  Tray(const Tray&) = delete;
  Tray& operator=(const Tray&) = delete;

  // Adds the icon now, if it is not there yet; returns whether it is there.
  bool Add();

  // Whether the icon is in the notification area.
  bool Shown() const noexcept { return icon_.Added(); }

  // The user minimises the window: hidden into the notification area it waits there instead of
  // on the taskbar. Returns false, doing nothing, without an icon.
  bool HideWindow();

  // The context menu as it is now: "Abrir" (default), "Activar" or "Desactivar", "Activar
  // durante" (a while, "Hasta las…", or "Activar mientras se ejecute…"), "Horario…", "Programas…",
  // "Atajo de teclado…", "Ayuda", "Iniciar con Windows" (checked when the Run value starts this
  // .exe), "Permitir suspender con la sesión bloqueada" (checked while allowed), "Salir".
  base::UniqueMenu Menu() const;
  // Shows the menu at `at` (screen coordinates) and carries out what is chosen.
  void ShowMenu(POINT at);
  void Carry(UINT command);

  // Shows the window and brings it to the front, where it was, with the focus where it was. While
  // a modal window is up over it, the window is shown behind that one, which comes to the front.
  void Open();

  // The new state as a short notification from the icon, after the hotkey switched it out of sight
  // of the window.
  void AnnounceHotkey();

 private:
  // The icon's events, TaskbarCreated, the timer that adds the icon, the session's end and the
  // window's end.
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  void ShowState();
  // The modal window over the main window (the help window, a message box), or nullptr; the main
  // window may be hidden meanwhile.
  HWND ModalWindow() const;
  // Brings the modal window that is up to the front, leaving the main window where it is; false
  // when there is none.
  bool ModalToFront();
  bool AddIcon();
  base::UniqueIcon Picture(bool active) const;
  void ToggleAutostart();

  ui::Form& window_;
  engine::KeepAwake& state_;
  command::Ordenar ordenar_;
  TrayActions actions_;
  Autostart autostart_;
  UINT taskbarCreated_;
  ui::MessageWindow inbox_;
  NotifyIcon icon_;
  base::UniqueIcon picture_;  // the one the icon shows; the shell copies it, but keep it alive
  bool shownActive_ = false;  // what the shell shows, with shownTip_
  std::wstring shownTip_;
  engine::Subscription shown_;
  engine::Subscription ended_;
};

}  // namespace shell
