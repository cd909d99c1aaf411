// TFProgramas, "Programas": the programs whose running keeps the program active, as their owner
// holds them, and "Quitar" to take the selected one off; "Cerrar" (Enter, Esc) closes it. With none
// it says how one is added.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "command/orden.h"
#include "ui/ui.h"

class TFProgramas : public ui::Form {
 public:
  // The names as their owner holds them now.
  using Lista = std::function<std::vector<std::wstring>()>;
  // Shows `lista`'s names, the first selected; "Quitar" hands `ordenar` Olvidar with the selected
  // name and shows `lista` again.
  TFProgramas(ui::Component* AOwner, Lista lista, command::Ordenar ordenar);

  static constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};
  static constexpr ui::ListColumn kColumnas[] = {{.caption = L"Programa"}};

  // The window's table: the window, then its controls in z-order, which is also the order Tab
  // takes (no tab orders: the label lies just before the list it names, for screen readers that
  // name a control by the label before it). Values in pixels at 96 DPI.
  static ui::FormDesc Formulario() {
    return {.caption = L"Programas",
            .clientWidth = 340,
            .clientHeight = 262,
            .position = ui::Position::MainFormCenter,
            .borderStyle = ui::BorderStyle::Single,
            .borderIcons = ui::biSystemMenu,
            .color = ui::Color::BtnFace,
            .font = {.name = L"Segoe UI", .height = -13}};
  }
  ui::Label Label1{*this,
                   {.left = 12,
                    .top = 12,
                    .width = 316,
                    .height = 34,
                    .caption = L"Tizmo se mantiene activo mientras se ejecute alguno de estos "
                               L"programas:",
                    .font = &kSegoe,
                    .wordWrap = true}};
  ui::ListView ListView1{*this,
                         {.left = 12,
                          .top = 52,
                          .width = 316,
                          .height = 164,
                          .caption = L"Programas que mantienen activo a Tizmo",
                          .font = &kSegoe,
                          .columns = kColumnas,
                          .onChange = ui::Bind<&TFProgramas::ListView1Change>(this)}};
  // In the list's place while there is none.
  ui::Label Label2{*this,
                   {.left = 12,
                    .top = 52,
                    .width = 316,
                    .height = 34,
                    .caption = L"Ninguno: elija uno con «Activar mientras se ejecute…».",
                    .font = &kSegoe,
                    .wordWrap = true,
                    .visible = false}};
  ui::Button BQuitar{*this,
                     {.left = 12,
                      .top = 228,
                      .width = 75,
                      .height = 25,
                      .caption = L"Quitar",
                      .font = &kSegoe,
                      .onClick = ui::Bind<&TFProgramas::BQuitarClick>(this)}};
  ui::Button BCerrar{*this,
                     {.left = 253,
                      .top = 228,
                      .width = 75,
                      .height = 25,
                      .caption = L"Cerrar",
                      .font = &kSegoe,
                      .cancel = true,
                      .isDefault = true,
                      .onClick = ui::Bind<&TFProgramas::BCerrarClick>(this)}};

  void ListView1Change(ui::Component& Sender);
  void BQuitarClick(ui::Component& Sender);
  void BCerrarClick(ui::Component& Sender);

 private:
  // Shows the names `FLista` holds now, with row `fila` (or the last, if fewer) selected.
  void Mostrar(int fila);

  Lista FLista;
  command::Ordenar FOrdenar;
  std::vector<std::wstring> FNombres;  // as shown, row by row
};
