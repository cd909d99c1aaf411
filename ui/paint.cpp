// Container's one paint path: WM_PAINT through a back buffer, WM_PRINTCLIENT, and the areas of
// the child windows that it paints for them.
#include "ui/error.h"
#include "ui/graphics.h"
#include "ui/handle.h"
#include "ui/window.h"

namespace ui {

namespace {

// A memory DC for a back buffer. One is made once and kept, its state saved and restored around
// each use: making a DC asks some display drivers for the screen's layout, a round trip to the
// display server, and the eye lights repaint 41 times a cycle. A paint inside a paint, should one
// ever happen, gets a DC of its own.
class BufferDc {
 public:
  explicit BufferDc(HDC target) {
    if (!keptInUse_) {
      if (!kept_) kept_.reset(Check(::CreateCompatibleDC(target), "CreateCompatibleDC"));
      dc_ = kept_.get();
      keptInUse_ = true;
    } else {
      own_.reset(Check(::CreateCompatibleDC(target), "CreateCompatibleDC"));
      dc_ = own_.get();
    }
    saved_ = ::SaveDC(dc_);
  }
  ~BufferDc() {
    ::RestoreDC(dc_, saved_);
    if (!own_) keptInUse_ = false;
  }
  BufferDc(const BufferDc&) = delete;
  BufferDc& operator=(const BufferDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  static inline UniqueMemoryDc kept_;
  static inline bool keptInUse_ = false;
  UniqueMemoryDc own_;
  HDC dc_ = nullptr;
  int saved_ = 0;
};

// Paints `area` of the container (its client coordinates) through a back buffer of just that size,
// and copies it to `target` at `at`. A blink repaints two small squares, not the whole window.
template <class PaintFn>
void PaintThroughBuffer(HDC target, const RECT& area, POINT at, PaintFn&& paint) {
  const int w = area.right - area.left;
  const int h = area.bottom - area.top;
  if (w <= 0 || h <= 0) return;
  BufferDc mem(target);
  void* bits = nullptr;
  UniqueBitmap buffer = CreateDib(w, h, &bits);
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

void Container::InvalidateArea(const RECT& area) {
  HWND hwnd = Handle();
  if (!hwnd || ::IsRectEmpty(&area)) return;
  // A light over the mascot repaints the mascot's window alone: painting this window under it
  // would be hidden work, and a second paint.
  UniqueRegion rest(Check(::CreateRectRgnIndirect(&area), "CreateRectRgnIndirect"));
  for (Control* c : children_) {
    auto* shows = c->PaintedByParent() && c->Visible() ? dynamic_cast<WinControl*>(c) : nullptr;
    if (!shows || !shows->Handle()) continue;
    const RECT bounds = c->BoundsRect();
    RECT overlap;
    if (!::IntersectRect(&overlap, &bounds, &area)) continue;
    ::OffsetRect(&overlap, -bounds.left, -bounds.top);
    ::InvalidateRect(shows->Handle(), &overlap, FALSE);
    UniqueRegion covered(Check(::CreateRectRgnIndirect(&bounds), "CreateRectRgnIndirect"));
    ::CombineRgn(rest.get(), rest.get(), covered.get(), RGN_DIFF);
  }
  // Ordinary child windows in what is left repaint over it.
  RECT left;
  if (::GetRgnBox(rest.get(), &left) > NULLREGION) {
    ::RedrawWindow(hwnd, nullptr, rest.get(), RDW_INVALIDATE | RDW_ALLCHILDREN);
  }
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
