#include "shell/tray.h"

#include <windowsx.h>

#include <cstdint>
#include <string>
#include <utility>

#include "base/error.h"
#include "engine/avisos.h"
#include "ui/clock.h"
#include "ui/dpi.h"
#include "ui/local_time.h"
#include "ui/message_box.h"

namespace shell {
namespace {

constexpr UINT kIconId = 1;

// The second line says the state, or what may keep the key from holding the computer awake.
std::wstring Tip(const engine::KeepAwake& state) {
  if (const wchar_t* aviso = engine::TextoDelAviso(state.AvisoActual())) {
    return L"Tizmo Vorneo\n" + std::wstring(aviso);
  }
  const auto end = state.LimiteActual().fin;
  return L"Tizmo Vorneo\n" + engine::TextoDelEstado(state, {ui::LocalHourMinute(end),
                                                            ui::OnALaterDay(end, ui::Now().wall)});
}

// "Activar durante": each item's minutes.
constexpr struct {
  UINT command;
  int minutes;
  const wchar_t* text;
} kWhiles[] = {
    {kDurante15, 15, L"1&5 minutos"}, {kDurante30, 30, L"&30 minutos"},
    {kDurante60, 60, L"&1 hora"},     {kDurante120, 120, L"&2 horas"},
    {kDurante240, 240, L"&4 horas"},
};

void Append(HMENU menu, UINT flags, UINT_PTR id, const wchar_t* text) {
  base::Check(::AppendMenuW(menu, flags, id, text), "AppendMenuW");
}

}  // namespace

Tray::Tray(ui::Form& window, engine::KeepAwake& state, command::Ordenar ordenar,
           TrayActions actions, Notifier notify, Autostart autostart)
    : window_(window),
      state_(state),
      ordenar_(std::move(ordenar)),
      actions_(std::move(actions)),
      autostart_(std::move(autostart)),
      taskbarCreated_(
          base::Check(::RegisterWindowMessageW(L"TaskbarCreated"), "RegisterWindowMessageW")),
      inbox_(*window.App(), window.Handle(), kIconWindowName,
             [this](UINT msg, WPARAM wparam, LPARAM lparam) {
               return HandleMessage(msg, wparam, lparam);
             }),
      icon_(inbox_.Handle(), kIconId, ids::kTrayMessage, std::move(notify)) {
  shown_ = state_.Observe([this] { ShowState(); });
  ended_ = state_.ObserveFin([this](const engine::Limite& limite) {
    // Told by the icon, which may be all the user sees of the program; without one the window
    // says it.
    icon_.Inform(L"Tizmo inactivo", engine::MotivoDelFin(limite));
  });
  // A timer's message comes only once no window of the thread waits to be painted: the window
  // appears without waiting the tens of milliseconds the taskbar takes to accept an icon.
  if (!::SetTimer(inbox_.Handle(), ids::kTrayAddTimer, USER_TIMER_MINIMUM, nullptr)) AddIcon();
}

bool Tray::Add() {
  return Shown() || AddIcon();
}

base::UniqueIcon Tray::Picture(bool active) const {
  // The notification area shows small icons at the system's DPI; the file has one drawn for each.
  const UINT dpi = ui::SystemDpi();
  const int cx = ui::SystemMetricForDpi(SM_CXSMICON, dpi);
  const int cy = ui::SystemMetricForDpi(SM_CYSMICON, dpi);
  base::UniqueIcon icon(static_cast<HICON>(
      ::LoadImageW(::GetModuleHandleW(nullptr), active ? L"BANDEJA_ACTIVO" : L"BANDEJA_INACTIVO",
                   IMAGE_ICON, cx, cy, LR_DEFAULTCOLOR)));
  if (!icon) base::ThrowLastError("LoadImageW(BANDEJA)");
  return icon;
}

bool Tray::AddIcon() {
  shownActive_ = state_.Activo();
  shownTip_ = Tip(state_);
  picture_ = Picture(shownActive_);
  return icon_.Add(picture_.get(), shownTip_);
}

void Tray::ShowState() {
  // Every change of the state or the schedule comes here; the picture follows only the one thing
  // it shows.
  const bool active = state_.Activo();
  std::wstring tip = Tip(state_);
  if (active == shownActive_ && tip == shownTip_) return;
  base::UniqueIcon next = Picture(active);
  // Refused, the icon keeps its picture and tip, and the next change tries again.
  if (!icon_.Update(next.get(), tip)) return;
  shownActive_ = active;
  shownTip_ = std::move(tip);
  picture_ = std::move(next);
}

std::optional<LRESULT> Tray::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == taskbarCreated_) {
    AddIcon();
    return 0;
  }
  switch (msg) {
    case WM_TIMER:
      if (wparam != ids::kTrayAddTimer) return std::nullopt;
      ::KillTimer(inbox_.Handle(), ids::kTrayAddTimer);
      Add();
      return 0;
    case ids::kTrayMessage:
      if (HIWORD(lparam) != kIconId) return 0;
      switch (LOWORD(lparam)) {
        case NIN_SELECT:
        case NIN_KEYSELECT:
          Open();
          break;
        case WM_CONTEXTMENU:
          ShowMenu(POINT{GET_X_LPARAM(wparam), GET_Y_LPARAM(wparam)});
          break;
        default:
          break;
      }
      return 0;
    case WM_ENDSESSION:
      // The session ends without destructors running after this message: the icon goes now.
      if (wparam) icon_.Remove();
      return 0;
    case WM_DESTROY:
      // Destroyed with the main window, before the main window's form is freed: an icon without
      // its window would linger.
      icon_.Remove();
      return 0;
    default:
      return std::nullopt;
  }
}

bool Tray::HideWindow() {
  if (!Shown()) return false;
  window_.Hide();
  return true;
}

void Tray::Open() {
  HWND hwnd = window_.Handle();
  // Asked before the window shows. While a modal window is up, that one comes to the front: it is
  // what the user must finish first; the window, disabled under it, is never activated.
  const HWND modal = ModalWindow();
  if (::IsIconic(hwnd)) ::ShowWindow(hwnd, modal ? SW_SHOWNOACTIVATE : SW_RESTORE);
  window_.Show();
  // Already shown, it may lie behind other windows; the system may refuse to bring it forward
  // (another program holds the foreground), and then it flashes on the taskbar instead.
  ::SetForegroundWindow(modal ? modal : hwnd);
}

bool Tray::ModalToFront() {
  const HWND modal = ModalWindow();
  if (modal) ::SetForegroundWindow(modal);
  return modal != nullptr;
}

HWND Tray::ModalWindow() const {
  // A modal window disables its owner, and is the owner's last active popup.
  HWND hwnd = window_.Handle();
  if (::IsWindowEnabled(hwnd)) return nullptr;
  HWND popup = ::GetLastActivePopup(hwnd);
  return popup && popup != hwnd && ::IsWindowVisible(popup) ? popup : nullptr;
}

base::UniqueMenu Tray::Menu() const {
  base::UniqueMenu menu(base::Check(::CreatePopupMenu(), "CreatePopupMenu"));
  HMENU m = menu.get();
  bool autostart = false;
  try {
    autostart = autostart_.Enabled();
  } catch (const base::Error&) {
    // A Run key that cannot be read shows the mark off; choosing the item writes it again.
  }
  Append(m, MF_STRING, kAbrir, L"&Abrir");
  Append(m, MF_SEPARATOR, 0, nullptr);
  if (state_.Activo()) {
    Append(m, MF_STRING, kDesactivar, L"&Desactivar");
  } else {
    Append(m, MF_STRING, kActivar, L"A&ctivar");
  }
  base::UniqueMenu whiles(base::Check(::CreatePopupMenu(), "CreatePopupMenu"));
  for (const auto& w : kWhiles) Append(whiles.get(), MF_STRING, w.command, w.text);
  Append(whiles.get(), MF_SEPARATOR, 0, nullptr);
  Append(whiles.get(), MF_STRING, kHastaLas, L"&Hasta las…");
  Append(whiles.get(), MF_SEPARATOR, 0, nullptr);
  Append(whiles.get(), MF_STRING, kMientras, L"Activar &mientras se ejecute…");
  // The menu owns the submenu from here, and destroys it with itself.
  Append(m, MF_POPUP, reinterpret_cast<UINT_PTR>(whiles.get()), L"Ac&tivar durante");
  static_cast<void>(whiles.release());
  Append(m, MF_STRING, kHorario, L"&Horario…");
  Append(m, MF_STRING, kProgramas, L"P&rogramas…");
  Append(m, MF_STRING, kAtajo, L"Ata&jo de teclado…");
  Append(m, MF_STRING, kAyuda, L"Ay&uda");
  Append(m, MF_SEPARATOR, 0, nullptr);
  Append(m, MF_STRING | (autostart ? MF_CHECKED : MF_UNCHECKED), kIniciarConWindows,
         L"&Iniciar con Windows");
  Append(m, MF_STRING | (state_.PermiteSuspenderBloqueada() ? MF_CHECKED : MF_UNCHECKED),
         kPermitirSuspender, L"&Permitir suspender con la sesión bloqueada");
  Append(m, MF_SEPARATOR, 0, nullptr);
  Append(m, MF_STRING, kSalir, L"&Salir");
  base::Check(::SetMenuDefaultItem(m, kAbrir, FALSE), "SetMenuDefaultItem");
  return menu;
}

void Tray::ShowMenu(POINT at) {
  base::UniqueMenu menu = Menu();
  HWND hwnd = window_.Handle();
  // The notification area's convention: the menu's owner in front, or the menu would not close
  // when the user clicks elsewhere; and a message after it, so that it closes at the first click.
  // A refused SetForegroundWindow leaves a menu that still works. While a modal window is up, it
  // is that window: the main window, disabled under it, activated would take the keys (F1 would
  // open a second help window) and become its own last active popup, hiding the modal window from
  // ModalWindow().
  const HWND modal = ModalWindow();
  HWND owner = modal ? modal : hwnd;
  ::SetForegroundWindow(owner);
  UINT flags = TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY;
  flags |= ::GetSystemMetrics(SM_MENUDROPALIGNMENT) ? TPM_RIGHTALIGN : TPM_LEFTALIGN;
  const UINT command =
      static_cast<UINT>(::TrackPopupMenuEx(menu.get(), flags, at.x, at.y, owner, nullptr));
  // Only a courtesy to the menu, which has closed by now: the window may be gone too, closed from
  // outside while the menu was up (taskkill, an installer), and then there is nobody to tell.
  static_cast<void>(::PostMessageW(owner, WM_NULL, 0, 0));
  menu.reset();
  if (!::IsWindow(hwnd)) return;
  if (command == 0) {
    icon_.GiveFocusBack();
    return;
  }
  Carry(command);
}

void Tray::Carry(UINT command) {
  switch (command) {
    case kAbrir:
      Open();
      break;
    case kActivar:
      ordenar_({.accion = command::Accion::Activar});
      break;
    case kDesactivar:
      ordenar_({.accion = command::Accion::Desactivar});
      break;
    // Under a modal window they only bring it forward: opening something beside it would leave
    // the user a window that does not respond, or a second help window.
    case kHorario:
      Open();
      if (!ModalWindow() && actions_.schedule) actions_.schedule();
      break;
    // The help, the hotkey's window, "Hasta las…", "Activar mientras se ejecute…" and
    // "Programas…" come up on their own: the main window stays where it was, shown or in the
    // notification area.
    case kAyuda:
      if (!ModalToFront() && actions_.help) actions_.help();
      break;
    case kAtajo:
      if (!ModalToFront() && actions_.hotkey) actions_.hotkey();
      break;
    case kIniciarConWindows:
      ToggleAutostart();
      break;
    case kDurante15:
    case kDurante30:
    case kDurante60:
    case kDurante120:
    case kDurante240:
      for (const auto& w : kWhiles) {
        if (w.command != command) continue;
        ordenar_({.accion = command::Accion::ActivarMinutos,
                  .valor = static_cast<std::uint32_t>(w.minutes)});
      }
      break;
    case kHastaLas:
      if (!ModalToFront() && actions_.untilTime) actions_.untilTime();
      break;
    case kMientras:
      if (!ModalToFront() && actions_.whileRunning) actions_.whileRunning();
      break;
    case kProgramas:
      if (!ModalToFront() && actions_.programs) actions_.programs();
      break;
    case kPermitirSuspender:
      ordenar_({.accion = command::Accion::PermitirSuspender,
                .valor = state_.PermiteSuspenderBloqueada() ? 0u : 1u});
      break;
    case kSalir:
      ordenar_({.accion = command::Accion::Salir});
      break;
    default:
      break;
  }
}

void Tray::AnnounceHotkey() {
  // Where the shell refuses, the icon's picture and tip still say it.
  static_cast<void>(icon_.Inform(state_.Activo() ? L"Tizmo activo" : L"Tizmo inactivo",
                                 L"Con el atajo de teclado."));
}

void Tray::ToggleAutostart() {
  try {
    if (autostart_.Enabled()) {
      autostart_.Disable();
    } else {
      autostart_.Enable();
    }
  } catch (const base::Error& e) {
    // Over the window, even while it is hidden: modal as every other window the menu opens, and
    // brought to the front by the menu until it is answered.
    ui::ShowMessageBox(window_.Handle(),
                       L"No se pudo cambiar el inicio con Windows (error " +
                           base::Widen(std::to_string(e.Code()).c_str()) + L" del registro).",
                       L"Error", MB_OK | MB_ICONERROR);
  }
}

}  // namespace shell
