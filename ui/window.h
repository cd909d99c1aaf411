// The window base, on which every control kind stands and which knows none of them.
//
// Control: something with a place in a parent container, 96-DPI bounds, visibility, enabled
//   state, caption, font, cursor, hint and click events, read from the description of its kind.
// WinControl: a control that is a real child window, created as soon as its parent's window is
//   there, and painted by itself.
// Container: our own window class, shared by panels, frames and forms: it paints its own
//   background, bevel and caption through one back buffer (WM_PAINT and WM_PRINTCLIENT take the
//   same path) and none of its children's pixels, passes WM_COMMAND/WM_NOTIFY on to the child
//   control that sent them, and runs the timers put on it.
#pragma once

#include <windows.h>

#include <concepts>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/ids.h"
#include "ui/component.h"
#include "ui/graphics.h"
#include "ui/layout.h"

namespace ui {

class Container;

class Control : public Component {
 public:
  ~Control() override;

  Container* Parent() const noexcept { return parent_; }

  bool Visible() const noexcept { return visible_; }
  void SetVisible(bool visible);
  void Show() { SetVisible(true); }
  void Hide() { SetVisible(false); }
  // Visible, and so are all its parents.
  bool Showing() const noexcept;

  bool Enabled() const noexcept { return enabled_; }
  void SetEnabled(bool enabled);

  const std::wstring& Caption() const noexcept { return caption_; }
  void SetCaption(std::wstring_view caption);

  // Designed size, at 96 DPI.
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  // Where the control is now, in pixels relative to the parent's client area (after DPI scaling,
  // anchors and alignment).
  RECT BoundsRect() const noexcept { return pixels_; }

  // The DPI of the window the control is shown in (96 until it has one).
  UINT Dpi() const noexcept;
  // Its own font or its parent's.
  const FontSpec& Font() const noexcept;

  Cursor ControlCursor() const noexcept { return cursor_; }
  const std::wstring& Hint() const noexcept { return hint_; }
  bool ShowHint() const noexcept { return showHint_; }

  // Repaints the control.
  virtual void Invalidate() {}

  // What a user's click does: runs OnClick.
  void Click();

  NotifyEvent OnClick;
  NotifyEvent OnDblClick;

  // What the parent container asks of its children.
  // Called when the parent's window exists (or has changed DPI or size): place the control there.
  virtual void Place(const RECT& pixels);
  // Where the control goes in a parent whose client area is `client` (pixels) and was designed at
  // `designed` (96 DPI): its bounds scaled to `dpi`, moved and stretched by its anchors.
  virtual RECT Arrange(const RECT& client, SIZE designed, UINT dpi) const;
  virtual void FontChanged() {}
  // The parent is being destroyed before this control: it lies nowhere now.
  void ParentGone() noexcept { parent_ = nullptr; }

 protected:
  // Reads the description of the control's kind: its bounds, and of the rest what that kind's
  // description has. The control joins `parent` (nullptr: none yet) above the children there;
  // `owner` frees it (nullptr: a member of its form, freed with it).
  template <class Desc>
  Control(Component* owner, Container* parent, const Desc& d)
      : Component(owner),
        parent_(parent),
        left_(d.left),
        top_(d.top),
        width_(d.width),
        height_(d.height) {
    if constexpr (requires { d.anchors; }) anchors_ = d.anchors;
    if constexpr (requires { d.caption; }) caption_ = d.caption ? d.caption : L"";
    if constexpr (requires { d.visible; }) visible_ = d.visible;
    if constexpr (requires { d.enabled; }) enabled_ = d.enabled;
    if constexpr (requires {
                    { d.font } -> std::convertible_to<const FontSpec*>;
                  })
      font_ = d.font;
    if constexpr (requires { d.cursor; }) cursor_ = d.cursor;
    if constexpr (requires { d.hint; }) hint_ = d.hint ? d.hint : L"";
    if constexpr (requires { d.showHint; }) showHint_ = d.showHint;
    if constexpr (requires { d.onClick; }) OnClick = d.onClick;
    if constexpr (requires { d.onDblClick; }) OnDblClick = d.onDblClick;
    Join();
  }

  virtual void CaptionChanged() {}
  virtual void VisibleChanged();
  virtual void EnabledChanged() {}
  // Gives the control a font of its own (kept by pointer: it must outlive the control).
  void SetOwnFont(const FontSpec* font) noexcept { font_ = font; }
  // Moves the control into `parent`, above the children there.
  void MoveTo(Container& parent);

 private:
  void Join();

  Container* parent_;
  std::wstring caption_;
  int left_, top_, width_, height_;
  Anchors anchors_ = akDefault;
  bool visible_ = true;
  bool enabled_ = true;
  const FontSpec* font_ = nullptr;
  Cursor cursor_ = Cursor::Default;
  std::wstring hint_;
  bool showHint_ = false;
  RECT pixels_{};
};

class WinControl : public Control {
 public:
  ~WinControl() override;
  // The window; nullptr before its parent's window exists and after it has been destroyed.
  HWND Handle() const noexcept { return hwnd_; }
  int TabOrder() const noexcept { return tabOrder_; }
  void SetFocus();
  // The window has the keyboard focus.
  bool Focused() const noexcept;
  void Invalidate() override;

  // What the parent container asks of its windowed children.
  void Place(const RECT& pixels) override;
  void FontChanged() override;
  // Creates the window in `parent` at `pixels`: CreateHandle, then font and state.
  void Realize(HWND parent, const RECT& pixels);
  // A WM_COMMAND notification (BN_CLICKED...) from this control's window.
  virtual void Command(WORD code) { (void)code; }
  // A WM_NOTIFY notification from this control's window.
  virtual LRESULT Notify(const NMHDR& header) {
    (void)header;
    return 0;
  }
  // The window has been destroyed with its parent: forget the handle.
  virtual void HandleDestroyed() { hwnd_ = nullptr; }

 protected:
  template <class Desc>
  WinControl(Component* owner, Container* parent, const Desc& d) : Control(owner, parent, d) {
    if constexpr (requires { d.tabOrder; }) tabOrder_ = d.tabOrder;
  }
  // Places the control and creates its window now if its parent's window is there and does not
  // wait to be shown; else the parent does it later. Each kind calls it at the end of its
  // constructor.
  void PlaceInParent();
  // Creates the window as a child of `parent` at `pixels`; the parent sets the font afterwards.
  virtual HWND CreateHandle(HWND parent, const RECT& pixels) = 0;
  void CaptionChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void SetHandle(HWND hwnd) noexcept { hwnd_ = hwnd; }
  // The window and its font exist now (containers create their children's windows here).
  virtual void Realized() {}

 private:
  HWND hwnd_ = nullptr;
  int tabOrder_ = -1;
};

class Container : public WinControl {
 public:
  ~Container() override;

  // Children in z-order, bottom first (the order of the layout).
  const std::vector<Control*>& Controls() const noexcept { return children_; }
  // The colour painted behind the children: its own or its parent's.
  Color BackgroundColor() const noexcept;
  UINT Dpi() const noexcept { return dpi_; }
  // The tooltip control that shows the hints of the controls inside: the form's.
  virtual HWND Tooltip() const noexcept;
  // Our container whose window is `hwnd` (a window of our class in this module), or nullptr.
  static Container* FromHandle(HWND hwnd) noexcept;

  // Controls join and leave their parent here (Control's constructor and destructor).
  void AddChild(Control& child);
  void RemoveChild(Control& child);
  // Places every child for the current DPI and client size, creating their windows on first use.
  void LayOutChildren();
  // Places `child`, a new child, and creates its window, if this container's window is there and
  // does not wait to be shown: in tab order among the windows already there.
  void PlaceNewChild(WinControl& child);

  // Something that runs on this window's timers (WM_TIMER with the id AddTimer gives it).
  class TimerClient {
   public:
    virtual void Tick() = 0;
    // The window exists now; its timers can be set.
    virtual void HostWindowCreated() = 0;
    // The window is gone, and the system's timers with it.
    virtual void HostWindowDestroyed() noexcept = 0;
    // The container itself is going.
    virtual void HostGone() noexcept = 0;

   protected:
    ~TimerClient() = default;
  };
  UINT_PTR AddTimer(TimerClient& client);
  void RemoveTimer(TimerClient& client) noexcept;

  // Whether a painted caption too wide for one line wraps onto the next ones, centred as a block;
  // either way, what still does not fit ends in "…" (the window text keeps it all).
  void SetCaptionWraps(bool wraps);

 protected:
  template <class Desc>
  Container(Component* owner, Container* parent, const Desc& d) : WinControl(owner, parent, d) {
    if constexpr (requires { d.color; }) color_ = d.color;
    if constexpr (requires { d.alignment; }) alignment_ = d.alignment;
    if constexpr (requires { d.bevel; }) bevel_ = d.bevel;
    if (parent) dpi_ = parent->Dpi();
  }

  // Creates this container's window with our window class; `this` travels in lpCreateParams.
  HWND CreateContainerWindow(DWORD exStyle, DWORD style, HWND parent, const RECT& pixels,
                             const wchar_t* text);

  // Messages for this window. Derived classes handle what they need and pass the rest on.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // The one paint path: background, bevel, caption.
  virtual void Paint(HDC dc, const RECT& client);

  // The DPI changed (or is known for the first time): recompute, re-font, re-lay, repaint.
  void SetDpi(UINT dpi);
  // The same without laying out and repainting: for a window that is about to be resized.
  void ApplyDpi(UINT dpi);
  // The client area that anchors are measured against at 96 DPI.
  virtual SIZE DesignedClientSize() const noexcept;
  // Whether the caption is painted in the client area (panels) or elsewhere (a form's title bar).
  virtual bool PaintsCaption() const noexcept { return false; }
  void HandleDestroyed() override;
  void Realized() override;
  void CaptionChanged() override;

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  WinControl* ChildFromHandle(HWND hwnd) const;

  std::vector<Control*> children_;
  std::vector<std::pair<UINT_PTR, TimerClient*>> timers_;
  UINT_PTR nextTimerId_ = ids::kFirstWidgetTimer;
  Color color_ = Color::Inherit;
  TextAlign alignment_ = TextAlign::Center;
  Bevel bevel_ = Bevel::None;
  bool captionWraps_ = false;
  UINT dpi_ = 96;
};

}  // namespace ui
