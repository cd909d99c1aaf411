// The help window's layout: one word-wrapped label on white. Values in pixels at 96 DPI. Included
// by UAyuda.cpp only, once TFAyuda is complete.
#pragma once

#include "forms/UAyuda.h"

namespace uayuda_layout {

inline constexpr ui::FontSpec kTahomaNatural{
    .name = L"Tahoma", .height = -11, .quality = ui::FontQuality::ClearTypeNatural};

inline const ui::ControlLayout kControles[] = {
    {.kind = ui::Kind::Label,
     .name = L"Label1",
     .left = 9,
     .top = 0,
     .width = 201,
     .height = 204,
     .caption = L"Label1",
     .font = &kTahomaNatural,
     .alignment = ui::TextAlign::Left,
     .wordWrap = true,
     .autoSize = false},
};

inline const ui::FormLayout kFormulario{
    .caption = L"Ayuda del Tizmo vorneo",
    .clientWidth = 226,
    .clientHeight = 212,
    .position = ui::Position::MainFormCenter,
    .borderStyle = ui::BorderStyle::ToolWindow,
    .borderIcons = ui::biSystemMenu,
    .color = ui::Color::White,
    .font = {.name = L"Tahoma", .height = -11},
    .controls = kControles,
};

}  // namespace uayuda_layout
