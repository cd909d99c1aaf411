#include "ui/frame.h"

#include "ui/dpi.h"

namespace ui {
namespace {
detail::ControlSpec AsControl(const detail::FrameSpec& desc) {
  detail::ControlSpec c;
  c.left = desc.left;
  c.top = desc.top;
  c.width = desc.width;
  c.height = desc.height;
  c.visible = desc.visible;
  c.tabOrder = desc.tabOrder;
  c.color = desc.color;
  c.font = desc.font;
  c.bevel = Bevel::None;
  return c;
}
}  // namespace

Frame::Frame(Component* owner, detail::FrameSpec desc,
             const std::vector<detail::ControlSpec>& controls)
    : Container(owner, nullptr, AsControl(desc)), spec_(desc) {
  Build(*this, controls);
}

void Frame::SetParent(Container& parent) {
  if (Parent() == &parent) return;
  if (Parent()) Parent()->RemoveChild(*this);
  parent_ = &parent;
  parent.AddChild(*this);
  if (HWND hwnd = Handle()) {
    ::SetParent(hwnd, parent.Handle());
    ApplyDpi(parent.Dpi());
    parent.LayOutChildren();
  } else if (parent.Handle()) {
    parent.LayOutChildren();  // creates this frame's window, and its controls'
  }
  // The last child added lies over the others.
  if (HWND hwnd = Handle()) {
    ::SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

HWND Frame::CreateHandle(HWND parent, const RECT& pixels) {
  return CreateContainerWindow(WS_EX_CONTROLPARENT, WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS,
                               parent, pixels, L"");
}

RECT Frame::Arrange(const RECT& client, SIZE designed, UINT dpi) const {
  if (spec_.align != Align::Client) return Container::Arrange(client, designed, dpi);
  RECT r = client;
  if (spec_.alignWithMargins) {
    r.left += Scale(spec_.margins.left, dpi);
    r.top += Scale(spec_.margins.top, dpi);
    r.right -= Scale(spec_.margins.right, dpi);
    r.bottom -= Scale(spec_.margins.bottom, dpi);
  }
  return r;
}

SIZE Frame::DesignedClientSize() const noexcept {
  return SIZE{spec_.width, spec_.height};
}

}  // namespace ui
