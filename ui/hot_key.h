// The system's hotkey control (HOTKEY_CLASS): the user presses a combination and it shows it. Its
// value is the control's own: the virtual key in the low byte, the HOTKEYF_* modifiers in the
// next; 0 for none. A key alone or with Shift alone becomes Ctrl+Alt and the key. Its caption is
// its window text, the name screen readers give it.
#pragma once

#include <cstdint>

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

struct HotKeyDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";    // not shown: the control's name
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  bool visible = true;
  bool enabled = true;
  int tabOrder = -1;       // -1: after those with an order, in declaration order
  NotifyEvent onChange{};  // after the user changed the combination
};

class HotKey : public WinControl {
 public:
  HotKey(Container& parent, const HotKeyDesc& desc);

  std::uint16_t Value() const;
  // Sets the combination shown without running OnChange: only the user's changes do.
  void SetValue(std::uint16_t value);

  NotifyEvent OnChange;

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  void Command(WORD code) override;

 private:
  std::uint16_t value_ = 0;  // kept until the window exists
};

}  // namespace ui
