// TFAyuda, the help window: what the program does, in a small tool window shown modally over the
// main window.
#pragma once

#include <string_view>

#include "ui/ui.h"

class TFAyuda : public ui::Form {
 public:
  explicit TFAyuda(ui::Component* AOwner);

  static constexpr ui::FontSpec kTahomaNatural{
      .name = L"Tahoma", .height = -11, .quality = ui::FontQuality::ClearTypeNatural};

  // The window's table: one word-wrapped label on white. Values in pixels at 96 DPI.
  static ui::FormDesc Formulario() {
    return {.caption = L"Ayuda del Tizmo vorneo",
            .clientWidth = 226,
            .clientHeight = 212,
            .position = ui::Position::MainFormCenter,
            .borderStyle = ui::BorderStyle::ToolWindow,
            .borderIcons = ui::biSystemMenu,
            .color = ui::Color::White,
            .font = {.name = L"Tahoma", .height = -11}};
  }
  ui::Label Label1{*this,
                   {.left = 9,
                    .top = 0,
                    .width = 201,
                    .height = 204,
                    .caption = L"Label1",
                    .font = &kTahomaNatural,
                    .alignment = ui::TextAlign::Left,
                    .wordWrap = true,
                    .autoSize = false}};
};

namespace uayuda {

// The help text: lines separated by CR LF, no line break after the last.
extern const std::wstring_view kTextoAyuda;

}  // namespace uayuda
