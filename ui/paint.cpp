// Container's one paint path: WM_PAINT through a back buffer, WM_PRINTCLIENT, and the areas of
// the child windows that it paints for them.
#include "ui/error.h"
#include "ui/handle.h"
#include "ui/window.h"

namespace ui {

namespace {

// Paints `area` of the container (its client coordinates) through a back buffer of just that size,
// and copies it to `target` at `at`. A blink repaints two small squares, not the whole window.
template <class PaintFn>
void PaintThroughBuffer(HDC target, const RECT& area, POINT at, PaintFn&& paint) {
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return;
  UniqueMemoryDc mem(Check(::CreateCompatibleDC(target), "CreateCompatibleDC"));
  UniqueBitmap buffer(Check(::CreateCompatibleBitmap(target, w, h), "CreateCompatibleBitmap"));
  SelectGuard select(mem.get(), buffer.get());
  // The container's own coordinates, shifted so that the area starts at the buffer's 0,0.
  ::SetViewportOrgEx(mem.get(), -area.left, -area.top, nullptr);
  paint(mem.get());
  ::SetViewportOrgEx(mem.get(), 0, 0, nullptr);
  ::BitBlt(target, at.x, at.y, w, h, mem.get(), 0, 0, SRCCOPY);
}

}  // namespace

void Container::PaintBuffered() {
  HWND hwnd = Handle();
  PaintDc paint(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  RECT dirty;
  if (!::IntersectRect(&dirty, &paint.dirty(), &client)) return;
  PaintThroughBuffer(paint.get(), dirty, POINT{dirty.left, dirty.top},
                     [&](HDC dc) { Paint(dc, client); });
}

void Container::PaintArea(HDC dc, const RECT& area) {
  HWND hwnd = Handle();
  if (!hwnd) return;
  // Only what the child window repaints now: its clip box, in its own coordinates.
  RECT inChild{0, 0, area.right - area.left, area.bottom - area.top};
  RECT clip;
  if (::GetClipBox(dc, &clip) == ERROR || !::IntersectRect(&inChild, &inChild, &clip)) return;
  RECT inContainer = inChild;
  ::OffsetRect(&inContainer, area.left, area.top);
  RECT client;
  ::GetClientRect(hwnd, &client);
  PaintThroughBuffer(dc, inContainer, POINT{inChild.left, inChild.top},
                     [&](HDC buffer) { Paint(buffer, client); });
}

void Container::Paint(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, BrushFor(BackgroundColor()));
  RECT inner = client;
  if (bevel_ != Bevel::None) ::DrawEdge(dc, &inner, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  if (PaintsCaption() && !Caption().empty()) {
    SelectGuard font(dc, FontFor(Font(), dpi_));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    format |= alignment_ == TextAlign::Center ? DT_CENTER : DT_LEFT;
    ::DrawTextW(dc, Caption().c_str(), static_cast<int>(Caption().size()), &inner, format);
  }
  // Only the children that lie in what is being painted (a back buffer's area, or a DC's clip).
  RECT painted;
  if (::GetClipBox(dc, &painted) == ERROR || !::IntersectRect(&painted, &painted, &client)) return;
  for (Control* c : children_) {
    if (!c->PaintedByParent() || !c->Visible()) continue;
    RECT r = c->BoundsRect();
    RECT overlap;
    if (!::IntersectRect(&overlap, &r, &painted)) continue;
    c->Draw(dc);
  }
}

}  // namespace ui
