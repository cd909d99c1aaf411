// TFOpciones, the schedule panel: a frame that lies hidden over the main window's client area and,
// when shown, lets the user set a daily window ("Desde", "Hasta") and put it in force
// ("Habilitar") or out of force ("Deshabilitar"). It shows and edits the schedule that the
// keep-awake state owns.
#pragma once

#include "engine/keep_awake.h"
#include "ui/ui.h"

class TFOpciones : public ui::Frame {
 public:
  TFOpciones(ui::Component* AOwner, engine::KeepAwake& estado);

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
  ui::Button BHabilitar{*this,
                        {.left = 227,
                         .top = 159,
                         .width = 80,
                         .height = 25,
                         .anchors = ui::akLeft | ui::akBottom,
                         .caption = L"Habilitar",
                         .font = &kSegoe,
                         .tabOrder = 2,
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
                            .tabOrder = 3,
                            .onClick = ui::Bind<&TFOpciones::BDeshabilitarClick>(this)}};

  void BHabilitarClick(ui::Component& Sender);
  void BDeshabilitarClick(ui::Component& Sender);

 private:
  engine::KeepAwake& FEstado;
};
