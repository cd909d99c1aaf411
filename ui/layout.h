// Layout descriptions: what a form or frame is made of, as plain data. Each form keeps its own in
// a file beside it (forms/<Unit>.layout.h), included by the form's .cpp once the form class is
// complete; the layer builds the window and its controls from it at construction, and each control
// reads its own entry.
//
// Positions and sizes are pixels at 96 DPI, relative to the parent's client area. Every field has
// a default; a layout sets only what differs (C++20 designated initializers, in declaration order).
#pragma once

#include <concepts>
#include <cstddef>
#include <cstring>
#include <functional>
#include <span>

#include "ui/component.h"
#include "ui/graphics.h"
#include "ui/picture.h"

namespace ui {

enum class CloseAction {
  caNone,  // stay open
  caHide,  // hide (the default; for the main form it also ends the application)
  caFree,  // destroy the window and free the form
};

// An event handler named in a layout: a member function of the form or frame class that the layout
// builds, called on that object. It is kept without its class, so that one ControlLayout serves
// every form; the class comes back, checked, when the handler runs.
template <class... Args>
class Handler {
 public:
  Handler() noexcept = default;
  Handler(std::nullptr_t) noexcept {}
  template <class F>
  requires std::derived_from<F, Component> Handler(void (F::*method)(Args...))
  noexcept : call_(&Call<F>) {
    static_assert(sizeof method <= sizeof method_);
    std::memcpy(method_, &method, sizeof method);
  }

  explicit operator bool() const noexcept { return call_ != nullptr; }

  // The handler as an event of `self`, the object whose class declares it (empty when none).
  std::function<void(Args...)> Bind(Component& self) const {
    if (!call_) return {};
    return [handler = *this, &self](Args... args) { handler.call_(handler, self, args...); };
  }

 private:
  template <class F>
  static void Call(const Handler& handler, Component& self, Args... args) {
    void (F::*method)(Args...) = nullptr;
    std::memcpy(&method, handler.method_, sizeof method);
    (dynamic_cast<F&>(self).*method)(args...);  // std::bad_cast if bound to another class
  }

  void (*call_)(const Handler&, Component&, Args...) = nullptr;
  // Room for a member function pointer of any class (up to three words with some compilers).
  alignas(void*) unsigned char method_[3 * sizeof(void*)] = {};
};

using NotifyHandler = Handler<Component&>;
using CloseHandler = Handler<Component&, CloseAction&>;
using CloseEvent = std::function<void(Component& Sender, CloseAction& Action)>;

enum class Kind { Panel, Image, ImageButton, Button, Label, Timer, TimePicker };

// Which edges of its parent a control keeps its distance to when the parent is not at its designed
// size. Combine with |.
enum Anchors : unsigned {
  akLeft = 1,
  akTop = 2,
  akRight = 4,
  akBottom = 8,
  akDefault = akLeft | akTop,
};

constexpr Anchors operator|(Anchors a, Anchors b) noexcept {
  return static_cast<Anchors>(static_cast<unsigned>(a) | static_cast<unsigned>(b));
}

enum class TextAlign { Left, Center };
enum class Bevel { None, Raised };

struct ControlLayout {
  Kind kind = Kind::Panel;
  const wchar_t* name = L"";        // the designer's name; the form finds the control by it
  const wchar_t* parent = nullptr;  // a panel's name; nullptr: the form or frame itself
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  Anchors anchors = akDefault;
  const wchar_t* caption = L"";    // panel, button, label
  const FontSpec* font = nullptr;  // nullptr: the parent's font
  Color color = Color::Inherit;    // panel: a colour of its own also gives it its own background
  TextAlign alignment = TextAlign::Center;  // panel caption (labels: Left unless set)
  Bevel bevel = Bevel::Raised;              // panel
  bool visible = true;
  bool enabled = true;    // also a timer's
  int tabOrder = -1;      // windowed controls; -1: after those with an order, in declaration order
  bool wordWrap = false;  // button (may wrap), label
  bool autoSize = false;  // label: fit the caption; image: the picture's size at 96 DPI
  bool cancel = false;    // button: Esc presses it
  PictureSource picture{};    // image
  bool proportional = false;  // image: fitted when larger than the control, keeping its aspect
  bool transparent = false;   // image: alpha (PNG) or the bottom-left colour (BMP) shows through
  Cursor cursor = Cursor::Default;
  const wchar_t* hint = nullptr;
  bool showHint = false;
  unsigned interval = 1000;              // timer, milliseconds
  const wchar_t* timeFormat = L"HH:mm";  // time picker, DTM_SETFORMAT syntax
  NotifyHandler onClick = nullptr;
  NotifyHandler onDblClick = nullptr;
  NotifyHandler onTimer = nullptr;
};

enum class Position { Designed, MainFormCenter };
enum class BorderStyle { Single, ToolWindow };
enum BorderIcons : unsigned { biSystemMenu = 1, biMinimize = 2 };

struct FormLayout {
  const wchar_t* caption = L"";
  int clientWidth = 0;
  int clientHeight = 0;
  Position position = Position::Designed;
  int left = 0;  // screen position for Position::Designed
  int top = 0;
  BorderStyle borderStyle = BorderStyle::Single;  // neither is resizable
  unsigned borderIcons = biSystemMenu | biMinimize;
  Color color = Color::BtnFace;
  FontSpec font{};
  bool doubleBuffered = true;  // the layer always paints through one back buffer
  CloseHandler onClose = nullptr;
  NotifyHandler onHelp = nullptr;  // F1 anywhere in the form
  std::span<const ControlLayout> controls{};
};

enum class Align { None, Client };

struct Margins {
  int left = 3;
  int top = 3;
  int right = 3;
  int bottom = 3;
};

struct FrameLayout {
  int width = 0;  // designed size: anchored controls keep their distances to it
  int height = 0;
  int left = 0;  // used when not aligned
  int top = 0;
  Align align = Align::None;
  bool alignWithMargins = false;
  Margins margins{};
  bool visible = true;
  int tabOrder = -1;
  Color color = Color::Inherit;
  const FontSpec* font = nullptr;  // nullptr: the parent's
  std::span<const ControlLayout> controls{};
};

}  // namespace ui
