// Our own window class, shared by panels, frames and forms: it paints its background, bevel and
// caption and then its windowless children in z-order into one back buffer (WM_PAINT and
// WM_PRINTCLIENT take the same path), gives them mouse clicks, cursors and hints, and passes
// WM_COMMAND/WM_NOTIFY on to the child control that sent them.
#pragma once

#include <windows.h>

#include <memory>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "ui/component.h"
#include "ui/error.h"

namespace ui {

class Timer;

class Container : public WinControl {
 public:
  ~Container() override;

  // A control or timer built from the layout, by its name, among this container's own and those
  // of its panels. Throws ui::Error when there is none of that name and kind.
  template <class T>
  T& Find(std::wstring_view name) const {
    T* found = dynamic_cast<T*>(FindComponent(name));
    if (!found) throw Error("no control '" + Narrow(name) + "' of kind " + typeid(T).name(), 0);
    return *found;
  }
  Component* FindComponent(std::wstring_view name) const;
  Control* FindControl(std::wstring_view name) const;

  // Children in z-order, bottom first (the order of the layout).
  const std::vector<Control*>& Controls() const noexcept { return children_; }
  // The colour painted behind the children: its own or its parent's.
  Color BackgroundColor() const noexcept;
  UINT Dpi() const noexcept { return dpi_; }

 protected:
  Container(Component* owner, Container* parent, const detail::ControlSpec& desc);

  // Creates the controls that `descs` describe (owned by `owner`, placed in this container or in
  // the panel their entry names) once this container's window exists.
  void Build(Component& owner, const std::vector<detail::ControlSpec>& descs);

  // Creates this container's window with our window class; `this` travels in lpCreateParams.
  HWND CreateContainerWindow(DWORD exStyle, DWORD style, HWND parent, const RECT& pixels,
                             const wchar_t* text);

  // Messages for this window. Derived classes handle what they need and pass the rest on.
  virtual LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam);
  // The one paint path: background, bevel, caption, then the windowless children.
  virtual void Paint(HDC dc, const RECT& client);
  void PaintBackground(HDC dc, const RECT& client);

  // Places every child for the current DPI and client size, creating their windows on first use.
  void LayOutChildren();
  // The DPI changed (or is known for the first time): recompute, re-font, re-lay, repaint.
  void SetDpi(UINT dpi);
  // The client area that anchors are measured against at 96 DPI.
  virtual SIZE DesignedClientSize() const noexcept;
  // Whether the caption is painted in the client area (panels) or elsewhere (a form's title bar).
  virtual bool PaintsCaption() const noexcept { return false; }
  void HandleDestroyed() override;
  void Realized() override;
  void CaptionChanged() override;

  void SetTextAlignment(TextAlign alignment) noexcept { alignment_ = alignment; }
  void SetBevel(Bevel bevel) noexcept { bevel_ = bevel; }
  void SetBackground(Color color) noexcept { color_ = color; }

 private:
  friend class Control;
  friend class Frame;
  friend class Timer;
  friend class Form;

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);
  static std::string Narrow(std::wstring_view text);
  void AddChild(Control& child);
  void RemoveChild(Control& child);
  WinControl* ChildFromHandle(HWND hwnd) const;
  Control* WindowlessAt(POINT pt) const;
  void UpdateHints();
  void PaintBuffered();
  void ApplyDpi(UINT dpi);

  std::vector<Control*> children_;
  std::vector<Timer*> timers_;
  UINT_PTR nextTimerId_ = 1;
  Color color_ = Color::Inherit;
  TextAlign alignment_ = TextAlign::Center;
  Bevel bevel_ = Bevel::None;
  UINT dpi_ = 96;
  Control* pressed_ = nullptr;          // windowless child under a pressed left button
  std::vector<const Control*> hinted_;  // windowless children registered with the tooltip
};

}  // namespace ui
