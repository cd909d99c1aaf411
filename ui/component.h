// Components and controls: the owner tree (who frees whom) and the parent tree (who shows whom).
//
// Component: owns the components handed to it and frees them with itself.
// Control: something with a place in a parent container, 96-DPI bounds, visibility, enabled
//   state, caption, font, cursor, hint and click events. Windowless controls (Image, Label) are
//   painted by their parent; windowed ones (Panel, Button, TimePicker, Frame) are real child
//   windows, created when their parent's window is.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/graphics.h"
#include "ui/layout.h"

namespace ui {

class Container;
class Form;

class Component {
 public:
  explicit Component(Component* owner = nullptr) noexcept : owner_(owner) {}
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Component* Owner() const noexcept { return owner_; }
  const std::wstring& Name() const noexcept { return name_; }
  void SetName(std::wstring name) { name_ = std::move(name); }

  // This component takes `child` and frees it with itself (last adopted, first freed).
  template <class T>
  T& Adopt(std::unique_ptr<T> child) {
    T& ref = *child;
    owned_.push_back(std::move(child));
    return ref;
  }
  // Hands an adopted component back (nullptr if this one does not own it).
  std::unique_ptr<Component> Disown(const Component& child);

 private:
  Component* owner_;
  std::wstring name_;
  std::vector<std::unique_ptr<Component>> owned_;
};

// Creates a T with `owner` as its owner (T's constructor takes `Component* AOwner` first) and hands
// it to the owner, which frees it.
template <class T, class... Args>
T& CreateOwned(Component& owner, Args&&... args) {
  return owner.Adopt(std::make_unique<T>(&owner, std::forward<Args>(args)...));
}

using NotifyEvent = std::function<void(Component& Sender)>;

namespace detail {

// A control's layout entry with its handlers bound to the object that declares them.
struct ControlSpec {
  Kind kind = Kind::Panel;
  const wchar_t* name = L"";
  const wchar_t* parent = nullptr;
  int left = 0, top = 0, width = 0, height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";
  const FontSpec* font = nullptr;
  Color color = Color::Inherit;
  TextAlign alignment = TextAlign::Center;
  Bevel bevel = Bevel::Raised;
  bool visible = true, enabled = true;
  int tabOrder = -1;
  bool wordWrap = false, autoSize = false, cancel = false;
  PictureSource picture{};
  bool proportional = false, transparent = false;
  Cursor cursor = Cursor::Default;
  const wchar_t* hint = nullptr;
  bool showHint = false;
  unsigned interval = 1000;
  const wchar_t* timeFormat = L"HH:mm";
  NotifyEvent onClick, onDblClick, onTimer;
};

template <class F>
NotifyEvent BindNotify(NotifyHandler<F> handler, F& self) {
  if (!handler) return {};
  return [handler, &self](Component& sender) { (self.*handler)(sender); };
}

template <class F>
std::vector<ControlSpec> Bind(std::span<const ControlLayout<F>> controls, F& self) {
  std::vector<ControlSpec> descs;
  descs.reserve(controls.size());
  for (const ControlLayout<F>& c : controls) {
    descs.push_back(ControlSpec{c.kind,
                                c.name,
                                c.parent,
                                c.left,
                                c.top,
                                c.width,
                                c.height,
                                c.anchors,
                                c.caption,
                                c.font,
                                c.color,
                                c.alignment,
                                c.bevel,
                                c.visible,
                                c.enabled,
                                c.tabOrder,
                                c.wordWrap,
                                c.autoSize,
                                c.cancel,
                                c.picture,
                                c.proportional,
                                c.transparent,
                                c.cursor,
                                c.hint,
                                c.showHint,
                                c.interval,
                                c.timeFormat,
                                BindNotify(c.onClick, self),
                                BindNotify(c.onDblClick, self),
                                BindNotify(c.onTimer, self)});
  }
  return descs;
}

}  // namespace detail

class Control : public Component {
 public:
  ~Control() override;

  Container* Parent() const noexcept { return parent_; }
  // The form this control lies in (through its parents), or nullptr.
  Form* ParentForm() const noexcept;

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

  // Designed bounds, at 96 DPI, relative to the parent's client area.
  int Left() const noexcept { return left_; }
  int Top() const noexcept { return top_; }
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

  // Repaints the control (for a windowless one: its part of the parent).
  virtual void Invalidate();

  // What a user's click does: runs OnClick.
  void Click();

  NotifyEvent OnClick;
  NotifyEvent OnDblClick;

 protected:
  Control(Component* owner, Container* parent, const detail::ControlSpec& desc);

  virtual bool Windowed() const noexcept { return false; }
  // Windowless controls draw themselves here, onto their parent's back buffer, at BoundsRect().
  virtual void Draw(HDC dc);
  // Called when the parent's window exists (or has changed DPI or size): place the control there.
  virtual void Place(const RECT& pixels);
  virtual void CaptionChanged() {}
  virtual void VisibleChanged();
  virtual void EnabledChanged() {}
  virtual void FontChanged() {}
  // Where the control goes in a parent whose client area is `client` (pixels) and was designed at
  // `designed` (96 DPI): its bounds scaled to `dpi`, moved and stretched by its anchors.
  virtual RECT Arrange(const RECT& client, SIZE designed, UINT dpi) const;
  // Gives the control a font of its own (kept by pointer: it must outlive the control).
  void SetOwnFont(const FontSpec* font) noexcept { font_ = font; }

 private:
  friend class Container;
  friend class Frame;

  Container* parent_;
  std::wstring caption_;
  int left_, top_, width_, height_;
  Anchors anchors_;
  bool visible_;
  bool enabled_;
  const FontSpec* font_;
  Cursor cursor_;
  std::wstring hint_;
  bool showHint_;
  RECT pixels_{};
};

// A control that is a real child window.
class WinControl : public Control {
 public:
  ~WinControl() override;
  // The window; nullptr before its parent's window exists and after it has been destroyed.
  HWND Handle() const noexcept { return hwnd_; }
  int TabOrder() const noexcept { return tabOrder_; }
  void SetFocus();
  void Invalidate() override;

 protected:
  WinControl(Component* owner, Container* parent, const detail::ControlSpec& desc);
  bool Windowed() const noexcept override { return true; }
  // Creates the window as a child of `parent` at `pixels`; the parent sets the font afterwards.
  virtual HWND CreateHandle(HWND parent, const RECT& pixels) = 0;
  // A WM_COMMAND notification (BN_CLICKED...) from this control's window, passed on by the parent.
  virtual void Command(WORD code) { (void)code; }
  // A WM_NOTIFY notification from this control's window.
  virtual LRESULT Notify(const NMHDR& header) {
    (void)header;
    return 0;
  }
  // The window has been destroyed with its parent: forget the handle.
  virtual void HandleDestroyed() { hwnd_ = nullptr; }
  void Place(const RECT& pixels) override;
  void CaptionChanged() override;
  void VisibleChanged() override;
  void EnabledChanged() override;
  void FontChanged() override;
  void SetHandle(HWND hwnd) noexcept { hwnd_ = hwnd; }
  // The window and its font exist now (containers create their children's windows here).
  virtual void Realized() {}

 private:
  friend class Container;
  friend class Frame;
  // Creates the window in `parent` at `pixels`: CreateHandle, then font and state.
  void Realize(HWND parent, const RECT& pixels);

  HWND hwnd_ = nullptr;
  int tabOrder_;
};

}  // namespace ui
