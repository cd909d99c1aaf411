// TFHasta, "Hasta las…": one time picker, "Aceptar" and "Cancelar", in a small window shown
// modally over the main window. It only asks; whoever showed it acts on the answer.
#pragma once

#include <optional>

#include "ui/ui.h"

class TFHasta : public ui::Form {
 public:
  // The picker starts at `inicial`, a time of day (a fraction of a day).
  TFHasta(ui::Component* AOwner, double inicial);

  static constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};

  // The window's table. Values in pixels at 96 DPI.
  static ui::FormDesc Formulario() {
    return {.caption = L"Activar hasta las",
            .clientWidth = 236,
            .clientHeight = 116,
            .position = ui::Position::MainFormCenter,
            .borderStyle = ui::BorderStyle::ToolWindow,
            .borderIcons = ui::biSystemMenu,
            .font = {.name = L"Segoe UI", .height = -13}};
  }
  // The label before the picker names it for screen readers.
  ui::Label Label1{*this,
                   {.left = 16,
                    .top = 14,
                    .width = 58,
                    .height = 17,
                    .caption = L"Hasta las",
                    .font = &kSegoe,
                    .alignment = ui::TextAlign::Left,
                    .autoSize = true}};
  ui::TimePicker TimePicker1{*this,
                             {.left = 16,
                              .top = 36,
                              .width = 100,
                              .height = 30,
                              .font = &kSegoe,
                              .tabOrder = 0,
                              .timeFormat = L"HH:mm"}};
  ui::Button BAceptar{*this,
                      {.left = 52,
                       .top = 80,
                       .width = 80,
                       .height = 25,
                       .caption = L"Aceptar",
                       .font = &kSegoe,
                       .tabOrder = 1,
                       .isDefault = true,
                       .onClick = ui::Bind<&TFHasta::BAceptarClick>(this)}};
  ui::Button BCancelar{*this,
                       {.left = 140,
                        .top = 80,
                        .width = 80,
                        .height = 25,
                        .caption = L"Cancelar",
                        .font = &kSegoe,
                        .tabOrder = 2,
                        .cancel = true,
                        .onClick = ui::Bind<&TFHasta::BCancelarClick>(this)}};

  void BAceptarClick(ui::Component& Sender);
  void BCancelarClick(ui::Component& Sender);

  // Shows the window modally; the time of day chosen ("Aceptar" or Enter), or nothing.
  std::optional<double> Pedir();

 private:
  std::optional<double> FElegida;
};
