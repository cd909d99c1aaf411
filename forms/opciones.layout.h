// The schedule panel's layout: two labels over two time pickers, "Deshabilitar" and "Habilitar"
// kept at their distance from the bottom edge. Values in pixels at 96 DPI. Included by
// opciones.cpp only, once TFOpciones is complete.
#pragma once

#include "forms/opciones.h"

namespace opciones_layout {

// The rows below store this object's address, so it must live as long as they do. Being inline, it
// is one object however many source files include the header.
inline constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};

// The handlers are pointers to members, without an object: a TFOpciones is needed to call them,
// and the class must be complete before this table. The tab order goes through both pickers, then
// "Habilitar" before "Deshabilitar", although the latter stands further left.
inline const ui::ControlLayout kControles[] = {
    {.kind = ui::Kind::TimePicker,
     .name = L"TimePicker1",
     .left = 77,
     .top = 66,
     .width = 100,
     .height = 36,
     .font = &kSegoe,
     .tabOrder = 0,
     .timeFormat = L"HH:mm"},
    {.kind = ui::Kind::TimePicker,
     .name = L"TimePicker2",
     .left = 227,
     .top = 66,
     .width = 100,
     .height = 36,
     .font = &kSegoe,
     .tabOrder = 1,
     .timeFormat = L"HH:mm"},
    {.kind = ui::Kind::Label,
     .name = L"Label1",
     .left = 77,
     .top = 35,
     .width = 37,
     .height = 17,
     .caption = L"Desde",
     .font = &kSegoe,
     .alignment = ui::TextAlign::Left,
     .autoSize = true},
    {.kind = ui::Kind::Label,
     .name = L"Label2",
     .left = 227,
     .top = 35,
     .width = 33,
     .height = 17,
     .caption = L"Hasta",
     .font = &kSegoe,
     .alignment = ui::TextAlign::Left,
     .autoSize = true},
    {.kind = ui::Kind::Button,
     .name = L"BHabilitar",
     .left = 227,
     .top = 159,
     .width = 80,
     .height = 25,
     .anchors = ui::akLeft | ui::akBottom,
     .caption = L"Habilitar",
     .font = &kSegoe,
     .tabOrder = 2,
     .wordWrap = true,
     .onClick = &TFOpciones::BHabilitarClick},
    {.kind = ui::Kind::Button,
     .name = L"BDeshabilitar",
     .left = 102,
     .top = 160,
     .width = 80,
     .height = 25,
     .anchors = ui::akLeft | ui::akBottom,
     .caption = L"Deshabilitar",
     .font = &kSegoe,
     .tabOrder = 3,
     .onClick = &TFOpciones::BDeshabilitarClick},
};

// Defined after kControles, which it refers to. The height fixes the distance that the two
// bottom-anchored buttons keep: 197 - (159 + 25) leaves 13 pixels under BHabilitar, and 197 - (160
// + 25) leaves 12 under BDeshabilitar. Changing the height alone changes both.
inline const ui::FrameLayout kMarco{
    .width = 422,
    .height = 197,
    .align = ui::Align::Client,
    .alignWithMargins = true,
    .visible = false,
    .tabOrder = 0,
    .controls = kControles,
};

}  // namespace opciones_layout
