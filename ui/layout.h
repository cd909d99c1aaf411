// What the descriptions of every control kind share: anchors, text alignment, bevels, and events
// bound at compile time. Each kind describes itself in its own header (PanelDesc in panel.h,
// ButtonDesc in button.h, ...): a form declares each control as a typed member made from the
// description of its kind, written with designated initialisers, positions and sizes in pixels at
// 96 DPI relative to the parent's client area. Every field has a default; a description sets only
// what differs, in the struct's declaration order.
#pragma once

#include <functional>
#include <utility>

#include "ui/component.h"

namespace ui {

enum class CloseAction {
  caNone,  // stay open
  caHide,  // hide (the default; for the main form it also ends the application)
  caFree,  // destroy the window and free the form
};

using CloseEvent = std::function<void(Component& Sender, CloseAction& Action)>;

// An event handler of `self`, bound at compile time: `.onClick =
// ui::Bind<&TFEjemplo::Button1Click>( this)`. A handler whose signature does not fit the event does
// not compile.
template <auto Method, class Self>
auto Bind(Self* self) {
  return [self](auto&&... args) { (self->*Method)(std::forward<decltype(args)>(args)...); };
}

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

}  // namespace ui
