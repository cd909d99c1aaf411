/*
 * Keeps a child panel's window, scale and keyboard focus in step with its parent. SetParent moves
 * the frame first, then either adopts an existing window or lets the parent's layout create it.
 * Showing a covering frame stores the focus it displaces, and hiding it spends that stored handle.
 */
#include "ui/frame.h"

#include <utility>

#include "ui/dpi.h"

namespace ui {
Frame::Frame(Component* owner, const FrameDesc& desc)
    : Container(owner, nullptr, desc), desc_(desc) {}

void Frame::SetParent(Container& parent) {
  if (Parent() == &parent) return;
  MoveTo(parent);
  if (HWND hwnd = Handle()) {
    ::SetParent(hwnd, parent.Handle());
    // The new parent may have another DPI, so the frame is rescaled before the parent lays it out.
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
  if (desc_.align != Align::Client) return Container::Arrange(client, designed, dpi);
  RECT r = client;
  // At 144 DPI a margin of 3 becomes 5, so a 300x200 client area yields the rectangle 5, 5, 295,
  // 195.
  if (desc_.alignWithMargins) {
    r.left += Scale(desc_.margins.left, dpi);
    r.top += Scale(desc_.margins.top, dpi);
    r.right -= Scale(desc_.margins.right, dpi);
    r.bottom -= Scale(desc_.margins.bottom, dpi);
  }
  return r;
}

void Frame::VisibleChanged() {
  HWND hwnd = Handle();
  if (!hwnd || !Covers()) {
    Container::VisibleChanged();
    return;
  }
  // Read before the base class changes the window, since hiding can itself disturb the focus.
  HWND focus = ::GetFocus();
  const bool inside = focus && (focus == hwnd || ::IsChild(hwnd, focus));
  HWND root = ::GetAncestor(hwnd, GA_ROOT);
  const bool covered = focus && !inside && ::IsChild(root, focus);
  Container::VisibleChanged();
  if (Visible()) {
    returnFocus_ = covered ? focus : nullptr;
    if (covered) ::SetFocus(hwnd);
    return;
  }
  HWND back = std::exchange(returnFocus_, nullptr);
  // Focus that was elsewhere stays there.
  if (!inside) return;
  if (!back || !::IsWindow(back) || !::IsWindowVisible(back) || !::IsWindowEnabled(back)) {
    back = ::GetNextDlgTabItem(root, nullptr, FALSE);
  }
  if (back) ::SetFocus(back);
}

SIZE Frame::DesignedClientSize() const noexcept {
  return SIZE{desc_.width, desc_.height};
}

}  // namespace ui
