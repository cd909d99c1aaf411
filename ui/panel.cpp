/*
 * Makes the panel a child window that keeps its painting off its children and siblings.
 */
#include "ui/panel.h"

namespace ui {

Panel::Panel(Container& parent, const PanelDesc& desc) : Container(nullptr, &parent, desc) {
  PlaceInParent();
}

HWND Panel::CreateHandle(HWND parent, const RECT& pixels) {
  // WS_EX_CONTROLPARENT lets Tab navigation go into the panel's own controls.
  return CreateContainerWindow(WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               parent, pixels, Caption().c_str());
}

}  // namespace ui
