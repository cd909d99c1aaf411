// The user's session as the system tells it: locked, unlocked, disconnected, connected again. The
// notifications come to a window of the watch's own, hidden and top-level, owned by the main window
// (the system tells a registered window; a top-level one is what it has always served).
// Registered for this session when made, unregistered before its window goes.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "engine/keep_awake.h"
#include "ui/message_window.h"

namespace ui {
class AppContext;
}

namespace shell {

class SessionWatch {
 public:
  // `changed` hears each change. Where the system will not register the window (no session
  // service), nothing is heard: the state takes the session as open, and the key goes on alone.
  SessionWatch(ui::AppContext& app, HWND owner, std::function<void(engine::Sesion)> changed);
  ~SessionWatch();
  SessionWatch(const SessionWatch&) = delete;
  SessionWatch& operator=(const SessionWatch&) = delete;

  bool Registered() const noexcept { return registered_; }

 private:
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  void Unregister() noexcept;

  std::function<void(engine::Sesion)> changed_;
  ui::MessageWindow window_;
  bool registered_ = false;
};

}  // namespace shell
