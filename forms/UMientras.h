// TFMientras, "Activar mientras se ejecute": the programs running with a window of their own, each
// by its file name and a window's title, from which the user picks the one whose running keeps the
// program active; "Siempre que se ejecute" makes that a standing choice. Whoever shows it gives it
// the programs and takes the choice as an order.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "command/orden.h"
#include "ui/ui.h"

class TFMientras : public ui::Form {
 public:
  struct Programa {
    std::wstring nombre;  // the image's file name, "obs64.exe": what the order names
    std::wstring titulo;  // one of its windows' titles, for the user to know it by
  };

  // Lists `programas` in their order, the first selected.
  TFMientras(ui::Component* AOwner, std::vector<Programa> programas, command::Ordenar ordenar);

  // Shows the window modally. Once it has closed, the program taken ("Aceptar", Enter or a double
  // click) goes to `ordenar`: Mientras (this once), or Vigilar with "Siempre que se ejecute"
  // checked; "Cancelar" or Esc leave everything as it was.
  void Elegir();

  static constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};
  static constexpr ui::ListColumn kColumnas[] = {{.caption = L"Programa", .width = 140},
                                                 {.caption = L"Ventana"}};

  // The window's table: the window, then its controls in z-order, which is also the order Tab
  // takes (no tab orders: each label lies just before the control it names, for screen readers
  // that name a control by the label before it). Values in pixels at 96 DPI.
  static ui::FormDesc Formulario() {
    return {.caption = L"Activar mientras se ejecute",
            .clientWidth = 420,
            .clientHeight = 302,
            .position = ui::Position::MainFormCenter,
            .borderStyle = ui::BorderStyle::Single,
            .borderIcons = ui::biSystemMenu,
            .color = ui::Color::BtnFace,
            .font = {.name = L"Segoe UI", .height = -13}};
  }
  ui::Label Label1{*this,
                   {.left = 12,
                    .top = 12,
                    .width = 396,
                    .height = 17,
                    .caption = L"Programas en ejecución:",
                    .font = &kSegoe}};
  ui::ListView ListView1{*this,
                         {.left = 12,
                          .top = 34,
                          .width = 396,
                          .height = 196,
                          .caption = L"Programas en ejecución",
                          .font = &kSegoe,
                          .columns = kColumnas,
                          .onChange = ui::Bind<&TFMientras::ListView1Change>(this),
                          .onDblClick = ui::Bind<&TFMientras::ListView1DblClick>(this)}};
  // In the list's place when nothing runs with a window of its own.
  ui::Label Label2{*this,
                   {.left = 12,
                    .top = 34,
                    .width = 396,
                    .height = 34,
                    .caption = L"No se está ejecutando ningún programa con ventana propia.",
                    .font = &kSegoe,
                    .wordWrap = true,
                    .visible = false}};
  ui::CheckBox CheckBox1{*this,
                         {.left = 12,
                          .top = 240,
                          .width = 396,
                          .height = 20,
                          .caption = L"Siempre que se ejecute",
                          .font = &kSegoe}};
  ui::Button BAceptar{*this,
                      {.left = 248,
                       .top = 268,
                       .width = 75,
                       .height = 25,
                       .caption = L"Aceptar",
                       .font = &kSegoe,
                       .isDefault = true,
                       .onClick = ui::Bind<&TFMientras::BAceptarClick>(this)}};
  ui::Button BCancelar{*this,
                       {.left = 333,
                        .top = 268,
                        .width = 75,
                        .height = 25,
                        .caption = L"Cancelar",
                        .font = &kSegoe,
                        .cancel = true,
                        .onClick = ui::Bind<&TFMientras::BCancelarClick>(this)}};

  void ListView1Change(ui::Component& Sender);
  void ListView1DblClick(ui::Component& Sender);
  void BAceptarClick(ui::Component& Sender);
  void BCancelarClick(ui::Component& Sender);

 private:
  std::vector<Programa> FProgramas;
  command::Ordenar FOrdenar;
  std::optional<command::Orden> FElegida;
};
