/*
 * Turns the system's session notifications into calls of changed_ with one of three states:
 * locked, open or disconnected. The constructor makes the window and then registers it, and its
 * messages come to HandleMessage. Unregister runs from WM_DESTROY or from the destructor,
 * whichever comes first.
 */
#include "shell/session_watch.h"

#include <wtsapi32.h>

#include <utility>

namespace shell {

SessionWatch::SessionWatch(ui::AppContext& app, HWND owner,
                           std::function<void(engine::Sesion)> changed)
    : changed_(std::move(changed)),
      window_(app, owner, L"Tizmo Vorneo: sesión", [this](UINT msg, WPARAM wparam, LPARAM lparam) {
        return HandleMessage(msg, wparam, lparam);
      }) {
  // A refusal is kept, not thrown: registered_ stays false and Unregister has nothing to undo.
  registered_ =
      ::WTSRegisterSessionNotification(window_.Handle(), NOTIFY_FOR_THIS_SESSION) != FALSE;
}

SessionWatch::~SessionWatch() {
  Unregister();
}

void SessionWatch::Unregister() noexcept {
  // Clears the flag as it reads it, so a second call returns here.
  if (!std::exchange(registered_, false)) return;
  if (HWND hwnd = window_.Handle()) ::WTSUnRegisterSessionNotification(hwnd);
}

std::optional<LRESULT> SessionWatch::HandleMessage(UINT msg, WPARAM wparam, LPARAM) {
  switch (msg) {
    case WM_WTSSESSION_CHANGE:
      switch (wparam) {
        case WTS_SESSION_LOCK:
          changed_(engine::Sesion::Bloqueada);
          break;
        case WTS_SESSION_UNLOCK:
        case WTS_CONSOLE_CONNECT:
        case WTS_REMOTE_CONNECT:
          changed_(engine::Sesion::Abierta);
          break;
        case WTS_CONSOLE_DISCONNECT:
        case WTS_REMOTE_DISCONNECT:
          changed_(engine::Sesion::Desconectada);
          break;
        default:
          break;
      }
      return 0;
    case WM_DESTROY:
      // Destroyed with the main window: unregistered before the window goes, as the system asks.
      Unregister();
      return std::nullopt;
    default:
      return std::nullopt;
  }
}

}  // namespace shell
