// TFDaruzar, the main window: the mascot with its two eye lights, the status caption, the help
// icon, "Activar" and "Desactivar", and the timer that drives the schedule check. It owns the
// keep-awake state, shows it and hands the user's intents to it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <memory>

#include "base/names.h"
#include "engine/keep_awake.h"
#include "engine/worker.h"
#include "settings/registry_schedule.h"
#include "shell/tray.h"
#include "ui/ui.h"

class TFOpciones;  // the schedule panel (forms/opciones)

namespace unit1 {

// Makes the worker, frozen, with `running` as its run flag; its platform posts eye-light changes
// and the worker's end to `notify`. Throws std::system_error when the thread cannot be created.
using WorkerFactory =
    std::function<std::unique_ptr<engine::Worker>(std::atomic<bool>& running, HWND notify)>;

// The program's own: the real thread, keybd_event, messages to the window.
std::unique_ptr<engine::Worker> RealWorker(std::atomic<bool>& running, HWND notify);

}  // namespace unit1

class TFDaruzar : public ui::Form {
 public:
  // The schedule is loaded from `guardado` at start-up and written there on each of the user's
  // changes of it; `notify` adds, changes and removes the notification-area icon.
  explicit TFDaruzar(ui::Component* AOwner, unit1::WorkerFactory makeWorker = unit1::RealWorker,
                     settings::RegistrySchedule guardado = settings::RegistrySchedule(),
                     shell::Notifier notify = shell::SystemNotifier());
  ~TFDaruzar() override;

  static constexpr ui::FontSpec kSegoeAnsiNatural{.name = L"Segoe UI",
                                                  .height = -13,
                                                  .charset = ui::Charset::Ansi,
                                                  .quality = ui::FontQuality::ClearTypeNatural};
  static constexpr ui::FontSpec kSegoeAnsi{
      .name = L"Segoe UI", .height = -13, .charset = ui::Charset::Ansi};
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
  ui::Timer Timer1{
      *this,
      {.enabled = true, .interval = 1000, .onTimer = ui::Bind<&TFDaruzar::Timer1Timer>(this)}};

  void Button1Click(ui::Component& Sender);
  void Button2Click(ui::Component& Sender);
  void FormClose(ui::Component& Sender, ui::CloseAction& Action);
  void Image4Click(ui::Component& Sender);
  void Image1DblClick(ui::Component& Sender);
  void Timer1Timer(ui::Component& Sender);

  // Active: the worker runs its cycle, "Activar" disabled, "Desactivar" enabled.
  void Activar();
  // Inactive: the worker frozen, lights dark, "Activar" enabled, "Desactivar" disabled.
  void Desactivar();

  // The state this window shows; other views of it (and tests) reach it here.
  engine::KeepAwake& Estado() noexcept { return FEstado; }

  // The schedule panel, made and laid over this window the first time it is asked for: most runs
  // never show it. This window owns it and frees it with itself.
  TFOpciones& MarcoOpciones();

  // The notification-area icon, its menu and minimising into it.
  shell::Tray& Bandeja() noexcept { return *FBandeja; }

 protected:
  // Also receives the worker's messages (engine/win32_platform.h decodes them).
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;

 private:
  // Shows the state: the buttons (the focus moving with them), the caption, dark lights.
  void MostrarEstado();
  // Enables `ahora` and disables `antes`, moving the focus along.
  void PasarEstado(ui::Button& antes, ui::Button& ahora);
  void CambiarLuces(engine::EyeLights luces);
  // Writes the schedule for the next start; a failure is reported once per run.
  void GuardarHorario();

  TFOpciones* FMarcoOpciones = nullptr;
  settings::RegistrySchedule FGuardado;
  bool FErrorAlGuardarInformado = false;
  engine::KeepAwake FEstado;
  engine::Subscription FVista;
  engine::Subscription FGuardar;
  std::unique_ptr<shell::Tray> FBandeja;
};

// The main window, set by start-up.
extern TFDaruzar* FDaruzar;
