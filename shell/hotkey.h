// The hotkey that switches the program on and off: one combination registered with the system
// (RegisterHotKey) on a message-only window of its own, unregistered when this goes. Its value is
// the hotkey control's (ui/hot_key.h); 0 for none. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "ui/message_window.h"

namespace ui {
class AppContext;
}

namespace shell {

// The text of the hotkey's own window, by which tools tell it from the program's other ones.
inline constexpr wchar_t kHotkeyWindowName[] = L"Tizmo Vorneo: atajo";

class Hotkey {
 public:
  // `pressed` runs on the UI thread at each press of the combination held. Throws base::Error
  // when its window cannot be made.
  Hotkey(ui::AppContext& app, std::function<void()> pressed);
  ~Hotkey();
  Hotkey(const Hotkey&) = delete;
  Hotkey& operator=(const Hotkey&) = delete;

  // Holds `combination` in place of the one held (0: none). Returns false, keeping the one held,
  // when the system refuses it: another program holds it, or it is no combination it takes.
  bool Set(std::uint16_t combination);
  // The combination held; 0 for none.
  std::uint16_t Held() const noexcept { return held_; }
  // The window WM_HOTKEY comes to.
  HWND Handle() const noexcept { return inbox_.Handle(); }

 private:
  bool Register(std::uint16_t combination);
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

  std::function<void()> pressed_;
  ui::MessageWindow inbox_;
  std::uint16_t held_ = 0;
};

}  // namespace shell
