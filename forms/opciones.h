// TFOpciones, the schedule panel: a frame that lies hidden over the main window's client area and,
// when shown, lets the user set a daily window ("Desde", "Hasta"), the days of the week it runs on,
// and put it in force ("Habilitar") or out of force ("Deshabilitar"). It shows and edits the
// schedule that the keep-awake state owns, and hands the user's choice on as an order.
#pragma once

#include <array>

#include "command/orden.h"
#include "engine/keep_awake.h"
#include "ui/ui.h"

class TFOpciones : public ui::Frame {
 public:
  TFOpciones(ui::Component* AOwner, const engine::KeepAwake& estado, command::Ordenar ordenar);

  static constexpr ui::FontSpec kSegoe{.name = L"Segoe UI", .height = -13};

  // The panel's table: the frame, then its controls in z-order; "Deshabilitar" and "Habilitar"
  // keep their distance from the bottom edge. Values in pixels at 96 DPI.
  static constexpr ui::FrameDesc kMarco{.width = 422,
                                        .height = 197,
                                        .align = ui::Align::Client,
                                        .alignWithMargins = true,
                                        .visible = false,
                                        .tabOrder = 0};
  ui::TimePicker TimePicker1{*this,
                             {.left = 77,
                              .top = 66,
                              .width = 100,
                              .height = 36,
                              .font = &kSegoe,
                              .tabOrder = 0,
                              .timeFormat = L"HH:mm"}};
  ui::TimePicker TimePicker2{*this,
                             {.left = 227,
                              .top = 66,
                              .width = 100,
                              .height = 36,
                              .font = &kSegoe,
                              .tabOrder = 1,
                              .timeFormat = L"HH:mm"}};
  ui::Label Label1{*this,
                   {.left = 77,
                    .top = 35,
                    .width = 37,
                    .height = 17,
                    .caption = L"Desde",
                    .font = &kSegoe,
                    .alignment = ui::TextAlign::Left,
                    .autoSize = true}};
  ui::Label Label2{*this,
                   {.left = 227,
                    .top = 35,
                    .width = 33,
                    .height = 17,
                    .caption = L"Hasta",
                    .font = &kSegoe,
                    .alignment = ui::TextAlign::Left,
                    .autoSize = true}};
  // The days of the week, in a row between the pickers and the buttons, from under the start of
  // "Desde". The buttons keep their distance from the bottom edge, and the panel is shorter than
  // designed: the row lies where they leave room.
  ui::CheckBox CheckBox1{*this,
                         {.left = 77,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"lun",
                          .font = &kSegoe,
                          .tabOrder = 2,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  ui::CheckBox CheckBox2{*this,
                         {.left = 125,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"mar",
                          .font = &kSegoe,
                          .tabOrder = 3,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  ui::CheckBox CheckBox3{*this,
                         {.left = 173,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"mié",
                          .font = &kSegoe,
                          .tabOrder = 4,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  ui::CheckBox CheckBox4{*this,
                         {.left = 221,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"jue",
                          .font = &kSegoe,
                          .tabOrder = 5,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  ui::CheckBox CheckBox5{*this,
                         {.left = 269,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"vie",
                          .font = &kSegoe,
                          .tabOrder = 6,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  ui::CheckBox CheckBox6{*this,
                         {.left = 317,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"sáb",
                          .font = &kSegoe,
                          .tabOrder = 7,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  ui::CheckBox CheckBox7{*this,
                         {.left = 365,
                          .top = 108,
                          .width = 47,
                          .height = 20,
                          .caption = L"dom",
                          .font = &kSegoe,
                          .tabOrder = 8,
                          .checked = true,
                          .onClick = ui::Bind<&TFOpciones::DiaClick>(this)}};
  // While no day is checked, at the top: what "Habilitar" would put in force.
  ui::Label Label3{*this,
                   {.left = 77,
                    .top = 8,
                    .width = 330,
                    .height = 17,
                    .caption = L"Sin días marcados, Tizmo quedará inactivo.",
                    .font = &kSegoe,
                    .alignment = ui::TextAlign::Left,
                    .visible = false}};
  ui::Button BHabilitar{*this,
                        {.left = 227,
                         .top = 159,
                         .width = 80,
                         .height = 25,
                         .anchors = ui::akLeft | ui::akBottom,
                         .caption = L"Habilitar",
                         .font = &kSegoe,
                         .tabOrder = 9,
                         .wordWrap = true,
                         .onClick = ui::Bind<&TFOpciones::BHabilitarClick>(this)}};
  ui::Button BDeshabilitar{*this,
                           {.left = 102,
                            .top = 160,
                            .width = 80,
                            .height = 25,
                            .anchors = ui::akLeft | ui::akBottom,
                            .caption = L"Deshabilitar",
                            .font = &kSegoe,
                            .tabOrder = 10,
                            .onClick = ui::Bind<&TFOpciones::BDeshabilitarClick>(this)}};

  void BHabilitarClick(ui::Component& Sender);
  void BDeshabilitarClick(ui::Component& Sender);
  void DiaClick(ui::Component& Sender);

  // The day check boxes, Monday first: bit i of the days is CheckBox(i+1).
  std::array<ui::CheckBox*, 7> Dias() noexcept {
    return {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5, &CheckBox6, &CheckBox7};
  }

 private:
  engine::Dias DiasMarcados();
  void MostrarDias(engine::Dias dias);
  // Habilitar or Deshabilitar, with the times and days shown.
  command::Orden Eleccion(command::Accion accion);

  command::Ordenar FOrdenar;
};
