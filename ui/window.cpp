// Container: our window class, its paint path, its children's places, and its timers.
#include "ui/window.h"

#include <algorithm>
#include <climits>

#include "base/handle.h"
#include "base/names.h"
#include "ui/app_context.h"
#include "ui/back_buffer.h"
#include "ui/dpi.h"
#include "ui/error.h"

namespace ui {
namespace {

constexpr wchar_t kPanelClass[] = L"TizmoPanel";

}  // namespace

// DestroyWindow returns only after WM_NCDESTROY has been handled, so timer clients hear
// HostWindowDestroyed first and HostGone below. Without a window only the two loops run.
Container::~Container() {
  // Destroy the window while this object is still a Container, so its messages reach this class.
  if (HWND hwnd = Handle()) ::DestroyWindow(hwnd);
  // The controls outlive this part of the object (their owner frees them later): cut them loose.
  for (Control* c : children_) c->ParentGone();
  // A client must not call RemoveTimer from HostGone: erasing from timers_ would invalidate this
  // loop.
  for (auto& [id, client] : timers_) client->HostGone();
}

// The stored pointer is read only after both the class name and the registering module match.
// Another module may use the same class name, and its user data would mean something else. The
// result is also null before WM_NCCREATE and after WM_NCDESTROY, when the user data is zero.
Container* Container::FromHandle(HWND hwnd) noexcept {
  // Room for 15 characters and the terminator. GetClassNameW cuts a longer name to fit, so both
  // class names must stay within that length to match.
  wchar_t name[16];
  if (!hwnd || ::GetClassNameW(hwnd, name, 16) == 0 ||
      (::lstrcmpW(name, names::kFormClass) != 0 && ::lstrcmpW(name, kPanelClass) != 0) ||
      reinterpret_cast<HINSTANCE>(::GetClassLongPtrW(hwnd, GCLP_HMODULE)) !=
          ::GetModuleHandleW(nullptr)) {
    return nullptr;
  }
  return reinterpret_cast<Container*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

Color Container::BackgroundColor() const noexcept {
  if (color_ != Color::Inherit) return color_;
  return Parent() ? Parent()->BackgroundColor() : Color::BtnFace;
}

HWND Container::Tooltip() const noexcept {
  return Parent() ? Parent()->Tooltip() : nullptr;
}

// Runs from Control's constructor, before the derived parts of the child exist, so it may only
// store the pointer and not call the child's virtual methods.
void Container::AddChild(Control& child) {
  children_.push_back(&child);
}

void Container::RemoveChild(Control& child) {
  children_.erase(std::remove(children_.begin(), children_.end(), &child), children_.end());
}

// Ids only count up, so a WM_TIMER still queued for a removed client finds no entry instead of
// ticking a newer one.
UINT_PTR Container::AddTimer(TimerClient& client) {
  const UINT_PTR id = nextTimerId_++;
  timers_.emplace_back(id, &client);
  return id;
}

// Drops the routing only; the system timer is not killed here.
void Container::RemoveTimer(TimerClient& client) noexcept {
  std::erase_if(timers_, [&](const auto& t) { return t.second == &client; });
}

HWND Container::CreateContainerWindow(DWORD exStyle, DWORD style, HWND parent, const RECT& pixels,
                                      const wchar_t* text) {
  HINSTANCE instance = ::GetModuleHandleW(nullptr);
  // Forms and the panels inside them have classes of their own, so automation tells them apart.
  const wchar_t* className = (style & WS_CHILD) ? kPanelClass : names::kFormClass;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  // The class is registered on first use; later windows of the same kind find it there. It gets no
  // background brush, as Paint fills the client area.
  if (!::GetClassInfoExW(instance, className, &wc)) {
    wc = WNDCLASSEXW{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = &Container::WindowProc;
    wc.hInstance = instance;
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = className;
    base::Check(::RegisterClassExW(&wc), "RegisterClassExW");
  }
  return base::Check(::CreateWindowExW(exStyle, className, text, style, pixels.left, pixels.top,
                                       pixels.right - pixels.left, pixels.bottom - pixels.top,
                                       parent, nullptr, instance, this),
                     "CreateWindowExW");
}

LRESULT CALLBACK Container::WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  Container* self = nullptr;
  // WM_NCCREATE arrives while CreateWindowExW is still running, so Handle() is valid from here on.
  // Messages sent even earlier find no user data and get the default handling.
  if (msg == WM_NCCREATE) {
    auto* cs = reinterpret_cast<CREATESTRUCTW*>(lparam);
    self = static_cast<Container*>(cs->lpCreateParams);
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    self->SetHandle(hwnd);
  } else {
    self = reinterpret_cast<Container*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  }
  if (!self) return ::DefWindowProcW(hwnd, msg, wparam, lparam);
  // The last message of the window. The user data is cleared first, so nothing can reach the
  // object through this window while it is told to forget the handle.
  if (msg == WM_NCDESTROY) {
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    LRESULT result = ::DefWindowProcW(hwnd, msg, wparam, lparam);
    self->HandleDestroyed();
    return result;
  }
  return HandleGuarded(self->App(), [&] { return self->HandleMessage(msg, wparam, lparam); });
}

// Controls without a window are skipped. A null hwnd would match a child not yet realized, which
// is why WM_COMMAND tests lparam first.
WinControl* Container::ChildFromHandle(HWND hwnd) const {
  for (Control* c : children_) {
    if (auto* w = dynamic_cast<WinControl*>(c); w && w->Handle() == hwnd) return w;
  }
  return nullptr;
}

LRESULT Container::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = Handle();
  if (HandlePaintMessage(hwnd, msg, wparam, App()->PaintDc(),
                         [this](HDC dc, const RECT& client) { Paint(dc, client); })) {
    return 0;
  }
  switch (msg) {
    case WM_ERASEBKGND:
      return 1;  // Paint covers every pixel
    case WM_SIZE:
      LayOutChildren();
      return 0;
    case WM_COMMAND:
      // Menus and accelerators send a zero lparam, and those go on to the default handling.
      if (lparam) {
        if (WinControl* child = ChildFromHandle(reinterpret_cast<HWND>(lparam))) {
          child->Command(HIWORD(wparam));
          return 0;
        }
      }
      break;
    case WM_NOTIFY: {
      const auto* header = reinterpret_cast<const NMHDR*>(lparam);
      if (WinControl* child = ChildFromHandle(header->hwndFrom)) return child->Notify(*header);
      break;
    }
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC: {
      // Text background and brush need the same colour, or the text would stand in a box of
      // another shade.
      HDC dc = reinterpret_cast<HDC>(wparam);
      ::SetBkColor(dc, ToColorRef(BackgroundColor()));
      return reinterpret_cast<LRESULT>(BrushFor(BackgroundColor()));
    }
    case WM_TIMER:
      for (auto& [id, client] : timers_) {
        if (id == wparam) {
          // Tick may add or remove timers, which invalidates the loop, so the handler returns at
          // once.
          client->Tick();
          return 0;
        }
      }
      break;
    default:
      break;
  }
  return ::DefWindowProcW(hwnd, msg, wparam, lparam);
}

void Container::Paint(HDC dc, const RECT& client) {
  ::FillRect(dc, &client, BrushFor(BackgroundColor()));
  RECT inner = client;
  // BF_ADJUST shrinks inner by the edge, which keeps the caption off the bevel.
  if (bevel_ != Bevel::None) ::DrawEdge(dc, &inner, BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
  if (PaintsCaption() && !Caption().empty()) {
    base::SelectGuard font(dc, App()->Fonts().Get(Font(), dpi_));
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(Enabled() ? COLOR_BTNTEXT : COLOR_GRAYTEXT));
    const std::wstring& text = Caption();
    const int length = static_cast<int>(text.size());
    const UINT align = alignment_ == TextAlign::Center ? DT_CENTER : DT_LEFT;
    UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS | align;
    if (captionWraps_) {
      SIZE extent{};
      ::GetTextExtentPoint32W(dc, text.c_str(), length, &extent);
      if (extent.cx > inner.right - inner.left) {
        // Measured as wrapped, then centred as a block in the same middle as one line.
        format = DT_WORDBREAK | DT_NOPREFIX | DT_WORD_ELLIPSIS | align;
        // DT_CALCRECT draws nothing but overwrites its rectangle, hence the copy.
        RECT block = inner;
        ::DrawTextW(dc, text.c_str(), length, &block, format | DT_CALCRECT);
        const int height = block.bottom - block.top;
        // DT_VCENTER works only with DT_SINGLELINE, so the block is centred by hand: 60 pixels of
        // room and 32 of text move the top down by 14. Text taller than the room starts at the
        // top.
        inner.top += std::max(0L, (inner.bottom - inner.top - height) / 2);
      }
    }
    ::DrawTextW(dc, text.c_str(), length, &inner, format);
  }
}

void Container::SetCaptionWraps(bool wraps) {
  if (wraps == captionWraps_) return;
  captionWraps_ = wraps;
  if (HWND hwnd = Handle()) ::InvalidateRect(hwnd, nullptr, TRUE);
}

SIZE Container::DesignedClientSize() const noexcept {
  return SIZE{Width(), Height()};
}

void Container::LayOutChildren() {
  HWND hwnd = Handle();
  if (!hwnd) return;
  RECT client;
  ::GetClientRect(hwnd, &client);
  const SIZE designed = DesignedClientSize();

  // Windows are created in tab order, which is the order the dialog manager walks.
  std::vector<WinControl*> toCreate;
  for (Control* c : children_) {
    RECT r = c->Arrange(client, designed, dpi_);
    auto* w = dynamic_cast<WinControl*>(c);
    if (w && !w->Handle()) {
      // The qualified call skips WinControl's override, as there is no window to move yet; Realize
      // below takes the bounds from BoundsRect.
      w->Control::Place(r);
      toCreate.push_back(w);
    } else {
      c->Place(r);
    }
  }
  // Negative tab orders go last and equal ones keep their z-order: 2, -1, 0 are created as 0, 2,
  // -1.
  std::stable_sort(toCreate.begin(), toCreate.end(), [](WinControl* a, WinControl* b) {
    auto order = [](WinControl* w) { return w->TabOrder() < 0 ? INT_MAX : w->TabOrder(); };
    return order(a) < order(b);
  });
  for (WinControl* w : toCreate) {
    // Must come before Realize, because the inner container lays out its own children with dpi_ as
    // soon as it is realized.
    if (auto* inner = dynamic_cast<Container*>(w)) inner->dpi_ = dpi_;
    w->Realize(hwnd, w->BoundsRect());
  }
}

void Container::PlaceNewChild(WinControl& child) {
  HWND hwnd = Handle();
  if (!hwnd) return;
  RECT client;
  ::GetClientRect(hwnd, &client);
  if (auto* inner = dynamic_cast<Container*>(&child)) inner->dpi_ = dpi_;
  child.Realize(hwnd, child.Arrange(client, DesignedClientSize(), dpi_));
  // A new window lies below its siblings; the dialog navigation walks them in z-order, so it goes
  // up to just below the last sibling of a lower or equal tab order.
  auto order = [](const WinControl& w) { return w.TabOrder() < 0 ? INT_MAX : w.TabOrder(); };
  // Stays HWND_TOP when every windowed sibling has a higher order. With siblings 0, 2, 5 and a new
  // child of 3, the window goes right below the sibling of 2 and so above 5.
  HWND after = HWND_TOP;
  int afterOrder = INT_MIN;
  bool lower = false;  // a sibling of a higher order lies above the new window so far
  for (Control* c : children_) {
    auto* w = dynamic_cast<WinControl*>(c);
    if (!w || w == &child || !w->Handle()) continue;
    if (order(*w) <= order(child)) {
      // With >=, the later of several equal siblings in children_ wins, so the new child follows
      // it.
      if (order(*w) >= afterOrder) {
        after = w->Handle();
        afterOrder = order(*w);
      }
    } else {
      lower = true;
    }
  }
  if (lower) {
    ::SetWindowPos(child.Handle(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

void Container::Realized() {
  for (auto& [id, client] : timers_) client->HostWindowCreated();
  // Creates the children's windows, and nested containers do the same in their own Realized, so
  // one call builds the whole subtree.
  LayOutChildren();
}

void Container::ApplyDpi(UINT dpi) {
  // Set before FontChanged, so a child that asks this container for its DPI gets the new value.
  dpi_ = dpi;
  for (Control* c : children_) {
    c->FontChanged();
    if (auto* inner = dynamic_cast<Container*>(c)) inner->ApplyDpi(dpi);
  }
}

void Container::SetDpi(UINT dpi) {
  ApplyDpi(dpi);
  LayOutChildren();
  if (HWND hwnd = Handle()) {
    ::RedrawWindow(hwnd, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_FRAME);
  }
}

void Container::HandleDestroyed() {
  // Comes first, so Handle() is already null when the timer clients are told.
  WinControl::HandleDestroyed();
  for (auto& [id, client] : timers_) client->HostWindowDestroyed();
  // System controls (buttons, pickers) went with this window; our own classes hear it themselves.
  for (Control* c : children_) {
    auto* w = dynamic_cast<WinControl*>(c);
    // With its handle cleared, a child counts as not yet created, and LayOutChildren would realize
    // it again in a new window.
    if (w && !dynamic_cast<Container*>(w)) w->HandleDestroyed();
  }
}

void Container::CaptionChanged() {
  WinControl::CaptionChanged();
  if (PaintsCaption()) Invalidate();
}

}  // namespace ui
