// The hotkey that switches the program on and off: one combination registered with the system
// (RegisterHotKey) on a message-only window of its own, unregistered when this goes. Its value is
// the hotkey control's (ui/hot_key.h); 0 for none. UI thread only.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>

#include "engine/observers.h"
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

  // The user's choice remembered from an earlier run: chosen again, and held unless the system
  // refuses it (another program holds it, or a second instance runs): then, silently, none is
  // held while the choice stands. Nobody is told.
  void Restore(std::uint16_t combination);
  // The user's choice of `combination` (0: none), held in place of the one held. Returns false,
  // keeping the one held and the choice before, when the system refuses it. The observers hear of
  // every choice that stands, even one of the combination held already.
  bool Choose(std::uint16_t combination);
  // `changed` runs after each choice that stands, until the token is dropped.
  [[nodiscard]] engine::Subscription ObserveChoice(std::function<void()> changed);

  // The combination held; 0 for none.
  std::uint16_t Held() const noexcept { return held_; }
  // The combination the user chose last, held or not; what is remembered.
  std::uint16_t Chosen() const noexcept { return chosen_; }
  // The window WM_HOTKEY comes to.
  HWND Handle() const noexcept { return inbox_.Handle(); }

 private:
  // Holds `combination` in place of the one held; false, keeping the one held, when refused.
  bool Set(std::uint16_t combination);
  bool Register(std::uint16_t combination);
  std::optional<LRESULT> HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);

  std::function<void()> pressed_;
  ui::MessageWindow inbox_;
  std::uint16_t held_ = 0;
  std::uint16_t chosen_ = 0;
  engine::Observers<> chosenChanged_;
};

}  // namespace shell
