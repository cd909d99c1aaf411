// A panel: a real child window whose caption is its window text (screen readers read it), drawn
// centred over its own colour with an optional bevel; it holds other controls.
#pragma once

#include "ui/graphics.h"
#include "ui/layout.h"
#include "ui/window.h"

namespace ui {

struct PanelDesc {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  Color color = Color::Inherit;    // a colour of its own also gives it its own background
  TextAlign alignment = TextAlign::Center;
  Bevel bevel = Bevel::Raised;
  bool visible = true;
  int tabOrder = -1;  // -1: after those with an order, in declaration order
};

class Panel : public Container {
 public:
  Panel(Container& parent, const PanelDesc& desc);

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  bool PaintsCaption() const noexcept override { return true; }
};

}  // namespace ui
