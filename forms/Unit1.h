// TFDaruzar, the main window: the mascot with its two eye lights, the status caption, the help
// icon, "Activar" and "Desactivar". It shows the keep-awake state that it is given and hands the
// user's orders on, as does the schedule panel it holds.
#pragma once

#include <windows.h>

#include <functional>

#include "base/names.h"
#include "command/orden.h"
#include "engine/keep_awake.h"
#include "engine/observers.h"
#include "engine/worker.h"
#include "ui/ui.h"

class TFOpciones;  // the schedule panel (forms/opciones)

class TFDaruzar : public ui::Form {
 public:
  // Shows `estado`, which outlives the window, and hands the user's orders to `ordenar`.
  TFDaruzar(ui::Component* AOwner, engine::KeepAwake& estado, command::Ordenar ordenar);
  ~TFDaruzar() override;

  static constexpr ui::FontSpec kSegoeAnsiNatural{.name = L"Segoe UI",
                                                  .height = -13,
                                                  .charset = ui::Charset::Ansi,
                                                  .quality = ui::FontQuality::ClearTypeNatural};
  static constexpr ui::FontSpec kSegoeAnsi{
      .name = L"Segoe UI", .height = -13, .charset = ui::Charset::Ansi};
  static constexpr ui::FontSpec kSegoePequena{
      .name = L"Segoe UI", .height = -11, .quality = ui::FontQuality::ClearTypeNatural};
  static constexpr ui::PictureSource kMascota{ui::PictureFormat::Png, L"MASCOTA"};
  static constexpr ui::PictureSource kLuz{ui::PictureFormat::Png, L"LUZ"};
  static constexpr ui::PictureSource kAyuda{ui::PictureFormat::Bmp, L"AYUDA"};

  // The window's table: the window, then its controls in z-order (later ones lie over earlier
  // ones). Values in pixels at 96 DPI.
  static ui::FormDesc Formulario(TFDaruzar& self) {
    return {.caption = names::kTitle,
            .clientWidth = 427,
            .clientHeight = 180,
            .position = ui::Position::Designed,
            .left = 467,
            .top = 269,
            .borderStyle = ui::BorderStyle::Single,
            .borderIcons = ui::biSystemMenu | ui::biMinimize,
            .color = ui::Color::BtnFace,
            .font = {.name = L"Tahoma", .height = -11},
            .onClose = ui::Bind<&TFDaruzar::FormClose>(&self),
            .onHelp = ui::Bind<&TFDaruzar::Image4Click>(&self)};
  }
  ui::Panel Panel1{*this,
                   {.left = 182,
                    .top = 14,
                    .width = 239,
                    .height = 73,
                    .caption = L"Tizmo inactivo",
                    .font = &kSegoeAnsiNatural,
                    .color = ui::Color::White,
                    .alignment = ui::TextAlign::Center,
                    .tabOrder = 2}};
  // Under the caption, while the key may not keep the computer awake: why (a second line that
  // screen readers read with the rest).
  ui::Label Label1{Panel1,
                   {.left = 4,
                    .top = 45,
                    .width = 231,
                    .height = 26,
                    .caption = L"",
                    .font = &kSegoePequena,
                    .alignment = ui::TextAlign::Center,
                    .wordWrap = true,
                    .visible = false}};
  ui::Panel Panel2{*this, {.left = 5, .top = 6, .width = 169, .height = 169, .tabOrder = 1}};
  ui::ImageButton Image1{Panel2,
                         {.left = 1,
                          .top = 1,
                          .width = 167,
                          .height = 167,
                          .caption = L"Horario",
                          .picture = kMascota,
                          .proportional = true,
                          .transparent = true,
                          .onDblClick = ui::Bind<&TFDaruzar::Image1DblClick>(this)}};
  ui::Panel Panel3{*this,
                   {.left = 182,
                    .top = 97,
                    .width = 239,
                    .height = 73,
                    .color = ui::Color::White,
                    .tabOrder = 0}};
  ui::Button Button1{Panel3,
                     {.left = 33,
                      .top = 25,
                      .width = 75,
                      .height = 25,
                      .caption = L"Activar",
                      .font = &kSegoeAnsi,
                      .enabled = true,
                      .tabOrder = 0,
                      .onClick = ui::Bind<&TFDaruzar::Button1Click>(this)}};
  ui::Button Button2{Panel3,
                     {.left = 130,
                      .top = 25,
                      .width = 75,
                      .height = 25,
                      .caption = L"Desactivar",
                      .font = &kSegoeAnsiNatural,
                      .enabled = false,
                      .tabOrder = 1,
                      .cancel = true,
                      .onClick = ui::Bind<&TFDaruzar::Button2Click>(this)}};
  ui::Image Image2{Image1,
                   {.left = 54,
                    .top = 30,
                    .width = 24,
                    .height = 24,
                    .visible = false,
                    .autoSize = true,
                    .picture = kLuz,
                    .transparent = true}};
  ui::Image Image3{Image1,
                   {.left = 102,
                    .top = 30,
                    .width = 24,
                    .height = 24,
                    .visible = false,
                    .autoSize = true,
                    .picture = kLuz,
                    .transparent = true}};
  ui::ImageButton Image4{Panel1,
                         {.left = 216,
                          .top = 3,
                          .width = 17,
                          .height = 17,
                          .caption = L"Ayuda",
                          .picture = kAyuda,
                          .cursor = ui::Cursor::Help,
                          .hint = L"Ayuda",
                          .showHint = true,
                          .onClick = ui::Bind<&TFDaruzar::Image4Click>(this)}};
  void Button1Click(ui::Component& Sender);
  void Button2Click(ui::Component& Sender);
  void FormClose(ui::Component& Sender, ui::CloseAction& Action);
  void Image4Click(ui::Component& Sender);
  void Image1DblClick(ui::Component& Sender);

  // The schedule panel, made and laid over this window the first time it is asked for: most runs
  // never show it. This window owns it and frees it with itself.
  TFOpciones& MarcoOpciones();
  // "Hasta las…" in the icon's menu: asks for a time of day and, given one, orders the program
  // active until that time next comes.
  void ActivarHastaLas();
  // The help window, modal: a fresh one for each showing, freed as soon as it is closed.
  void MostrarAyuda();
  // "Horario…" in the icon's menu: the window's schedule, the focus on its first picker.
  void MostrarHorario();

  // The worker's blink signal (Parpadear), on the UI thread, in the order it was sent.
  void CambiarLuces(engine::EyeLights luces);

  // Asked when the user minimises the window: true when it went into the notification area
  // instead (hidden there); false, or none set, and it minimises onto the taskbar.
  std::function<bool()> OcultarAlMinimizar;

 protected:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  // Shows the state: the buttons (the focus moving with them), the caption, dark lights.
  void MostrarEstado();
  // Enables `ahora` and disables `antes`, moving the focus along.
  void PasarEstado(ui::Button& antes, ui::Button& ahora);

  TFOpciones* FMarcoOpciones = nullptr;
  engine::KeepAwake& FEstado;
  command::Ordenar FOrdenar;
  engine::Subscription FVista;
};

// The main window, set by start-up.
extern TFDaruzar* FDaruzar;
