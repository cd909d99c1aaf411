// A panel: a real child window whose caption is its window text (screen readers read it), drawn
// centred over its own colour with an optional bevel; it holds other controls.
#pragma once

#include "ui/window.h"

namespace ui {

class Panel : public Container {
 public:
  Panel(Component* owner, Container* parent, const ControlLayout& desc);

 protected:
  HWND CreateHandle(HWND parent, const RECT& pixels) override;
  bool PaintsCaption() const noexcept override { return true; }
};

}  // namespace ui
