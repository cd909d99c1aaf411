// Container's one paint path: WM_PAINT through a back buffer, WM_PRINTCLIENT, and the areas of
// the child windows that it paints for them.
#include "ui/error.h"
#include "ui/handle.h"
#include "ui/window.h"

namespace ui {

void Container::PaintBuffered() {
  HWND hwnd = Handle();
  PaintDc paint(hwnd);
  RECT client;
  ::GetClientRect(hwnd, &client);
  const int w = client.right - client.left;
  const int h = client.bottom - client.top;
  if (w <= 0 || h <= 0) return;
  UniqueMemoryDc mem(Check(::CreateCompatibleDC(paint.get()), "CreateCompatibleDC"));
  UniqueBitmap buffer(Check(::CreateCompatibleBitmap(paint.get(), w, h), "CreateCompatibleBitmap"));
  {
    SelectGuard select(mem.get(), buffer.get());
    Paint(mem.get(), client);
    const RECT& dirty = paint.dirty();
    ::BitBlt(paint.get(), dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top,
             mem.get(), dirty.left, dirty.top, SRCCOPY);
  }
}

void Container::PaintArea(HDC dc, const RECT& area) {
  HWND hwnd = Handle();
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (!hwnd || w <= 0 || h <= 0) return;
  RECT client;
  ::GetClientRect(hwnd, &client);
  UniqueMemoryDc mem(Check(::CreateCompatibleDC(dc), "CreateCompatibleDC"));
  UniqueBitmap buffer(Check(::CreateCompatibleBitmap(dc, w, h), "CreateCompatibleBitmap"));
  SelectGuard select(mem.get(), buffer.get());
  // The same pixels as the container's own painting, shifted so that the area starts at 0,0.
  ::SetViewportOrgEx(mem.get(), -area.left, -area.top, nullptr);
  Paint(mem.get(), client);
  ::SetViewportOrgEx(mem.get(), 0, 0, nullptr);
  ::BitBlt(dc, 0, 0, w, h, mem.get(), 0, 0, SRCCOPY);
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
  for (Control* c : children_) {
    if (!c->PaintedByParent() || !c->Visible()) continue;
    RECT r = c->BoundsRect();
    RECT overlap;
    if (!::IntersectRect(&overlap, &r, &client)) continue;
    c->Draw(dc);
  }
}

}  // namespace ui
