// A system control (a static text, a button) whose pixels its parent paints: the parent draws it
// in z-order with its windowless children, so it looks exactly as a windowless control would,
// while the window carries the text and the focus that screen readers and the keyboard need.
#pragma once

#include "ui/window.h"

namespace ui {

class OwnerDrawn : public WinControl {
 public:
  bool PaintedByParent() const noexcept override { return true; }
  void DrawItem(const DRAWITEMSTRUCT& item) override;

 protected:
  template <class Desc>
  OwnerDrawn(Container& parent, const Desc& desc) : WinControl(nullptr, &parent, desc) {}
};

}  // namespace ui
