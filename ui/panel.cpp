#include "ui/panel.h"

namespace ui {

Panel::Panel(Component* owner, Container* parent, const ControlLayout& desc)
    : Container(owner, parent, desc) {}

HWND Panel::CreateHandle(HWND parent, const RECT& pixels) {
  return CreateContainerWindow(WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               parent, pixels, Caption().c_str());
}

}  // namespace ui
