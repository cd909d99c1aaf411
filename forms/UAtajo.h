// TFAtajo, the hotkey window: the system's hotkey control, in which the user presses the
// combination that switches the program on and off, and "Aceptar", "Quitar" and "Cancelar". It
// shows the combination held and hands the user's choice to whoever holds it; a combination that
// is refused (another program holds it) is said on the window, which stays open, and the one held
// stays.
#pragma once

#include <cstdint>
#include <functional>

#include "ui/ui.h"

class TFAtajo : public ui::Form {
 public:
  // Holds `aplicar`'s answer: whether the combination (0: none) is held now.
  using Aplicar = std::function<bool(std::uint16_t combinacion)>;
  TFAtajo(ui::Component* AOwner, std::uint16_t actual, Aplicar aplicar);

  static constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};

  // The window's table: the window, then its controls in z-order. Values in pixels at 96 DPI.
  static ui::FormDesc Formulario() {
    return {.caption = L"Atajo de teclado",
            .clientWidth = 300,
            .clientHeight = 140,
            .position = ui::Position::MainFormCenter,
            .borderStyle = ui::BorderStyle::Single,
            .borderIcons = ui::biSystemMenu,
            .color = ui::Color::BtnFace,
            .font = {.name = L"Segoe UI", .height = -13}};
  }
  ui::Label Label1{*this,
                   {.left = 12,
                    .top = 12,
                    .width = 276,
                    .height = 17,
                    .caption = L"Pulse las teclas del atajo:",
                    .font = &kSegoe,
                    .alignment = ui::TextAlign::Left}};
  ui::HotKey HotKey1{*this,
                     {.left = 12,
                      .top = 34,
                      .width = 276,
                      .height = 23,
                      .caption = L"Atajo de teclado",
                      .font = &kSegoe,
                      .tabOrder = 0,
                      .onChange = ui::Bind<&TFAtajo::HotKey1Change>(this)}};
  // When the combination chosen is refused.
  ui::Label Label2{*this,
                   {.left = 12,
                    .top = 64,
                    .width = 276,
                    .height = 34,
                    .caption = L"Otro programa ya usa esa combinación; se mantiene la anterior.",
                    .font = &kSegoe,
                    .alignment = ui::TextAlign::Left,
                    .wordWrap = true,
                    .visible = false}};
  ui::Button Button1{*this,
                     {.left = 57,
                      .top = 105,
                      .width = 75,
                      .height = 25,
                      .caption = L"Aceptar",
                      .font = &kSegoe,
                      .tabOrder = 1,
                      .isDefault = true,
                      .onClick = ui::Bind<&TFAtajo::Button1Click>(this)}};
  ui::Button Button2{*this,
                     {.left = 137,
                      .top = 105,
                      .width = 75,
                      .height = 25,
                      .caption = L"Quitar",
                      .font = &kSegoe,
                      .tabOrder = 2,
                      .onClick = ui::Bind<&TFAtajo::Button2Click>(this)}};
  ui::Button Button3{*this,
                     {.left = 217,
                      .top = 105,
                      .width = 75,
                      .height = 25,
                      .caption = L"Cancelar",
                      .font = &kSegoe,
                      .tabOrder = 3,
                      .cancel = true,
                      .onClick = ui::Bind<&TFAtajo::Button3Click>(this)}};

  void HotKey1Change(ui::Component& Sender);
  void Button1Click(ui::Component& Sender);
  void Button2Click(ui::Component& Sender);
  void Button3Click(ui::Component& Sender);

 private:
  Aplicar FAplicar;
};
