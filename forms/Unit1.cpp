#include "forms/Unit1.h"

#include <chrono>
#include <utility>

#include "engine/avisos.h"
#include "forms/UAyuda.h"
#include "forms/UHasta.h"
#include "forms/opciones.h"
#include "ui/clock.h"
#include "ui/local_time.h"

TFDaruzar* FDaruzar = nullptr;

TFDaruzar::TFDaruzar(ui::Component* AOwner, engine::KeepAwake& estado, command::Ordenar ordenar)
    : ui::Form(AOwner, Formulario(*this)), FEstado(estado), FOrdenar(std::move(ordenar)) {
  FVista = FEstado.Observe([this] { MostrarEstado(); });
}

TFDaruzar::~TFDaruzar() {
  if (FDaruzar == this) FDaruzar = nullptr;
}

void TFDaruzar::MostrarEstado() {
  if (FEstado.Activo()) {
    PasarEstado(Button1, Button2);
  } else {
    PasarEstado(Button2, Button1);
    Image2.Hide();
    Image3.Hide();
  }
  const auto fin = FEstado.LimiteActual().fin;
  Panel1.SetCaption(engine::TextoDelEstado(
      FEstado, {ui::LocalHourMinute(fin), ui::OnALaterDay(fin, ui::Now().wall)}));
  const wchar_t* aviso = engine::TextoDelAviso(FEstado.AvisoActual());
  if (aviso) Label1.SetCaption(aviso);
  Label1.SetVisible(aviso != nullptr);
  // A long caption (a program's name) may take the second line too, unless a warning has it.
  Panel1.SetCaptionWraps(aviso == nullptr);
}

void TFDaruzar::PasarEstado(ui::Button& antes, ui::Button& ahora) {
  // The button that is enabled now takes the focus from the one that is disabled, so that one key
  // toggles the program back and forth.
  ahora.SetEnabled(true);
  if (antes.Focused()) ahora.SetFocus();
  antes.SetEnabled(false);
}

// A manual choice takes the schedule out of force; its bounds and the pickers stay.
void TFDaruzar::Button1Click(ui::Component&) {
  FOrdenar({.accion = command::Accion::Activar});
}

void TFDaruzar::Button2Click(ui::Component&) {
  FOrdenar({.accion = command::Accion::Desactivar});
}

void TFDaruzar::FormClose(ui::Component&, ui::CloseAction& Action) {
  if (FEstado.Detener()) {
    // Lights and window go out of sight before the wait.
    Image2.Hide();
    Image3.Hide();
    Image1.Invalidate();
    Hide();
  }
  FEstado.Esperar(std::chrono::milliseconds(200));
  Action = ui::CloseAction::caFree;
}

void TFDaruzar::Image4Click(ui::Component&) {
  MostrarAyuda();
}

void TFDaruzar::MostrarAyuda() {
  auto ayuda = std::make_unique<TFAyuda>(this);
  ayuda->ShowModal();
}

void TFDaruzar::ActivarHastaLas() {
  // A fresh window for each showing, as the help's; the picker starts at the next whole hour.
  const int siguienteHora = (static_cast<int>(ui::Now().time * 24) + 1) % 24;
  auto ventana = std::make_unique<TFHasta>(this, siguienteHora / 24.0);
  const std::optional<double> elegida = ventana->Pedir();
  ventana.reset();
  if (!elegida) return;
  const auto minuto = static_cast<std::uint32_t>(engine::MinutoEntero(*elegida) * 24 * 60 + 0.5);
  FOrdenar({.accion = command::Accion::Hasta, .valor = minuto % (24 * 60)});
}

void TFDaruzar::MostrarHorario() {
  MarcoOpciones().Show();
  MarcoOpciones().TimePicker1.SetFocus();
}

void TFDaruzar::Image1DblClick(ui::Component&) {
  // A mouse press gives the focus back at once, so a focused mascot means Enter or Space: the
  // keyboard user goes on in the first picker.
  const bool porTeclado = Image1.Focused();
  MarcoOpciones().Show();
  if (porTeclado) MarcoOpciones().TimePicker1.SetFocus();
}

TFOpciones& TFDaruzar::MarcoOpciones() {
  if (!FMarcoOpciones) {
    FMarcoOpciones = &ui::CreateOwned<TFOpciones>(*this, FEstado, FOrdenar);
    // The last child added: when shown, the panel lies over the window's own controls.
    FMarcoOpciones->SetParent(*this);
  }
  return *FMarcoOpciones;
}

void TFDaruzar::CambiarLuces(engine::EyeLights luces) {
  // The worker's blink signal (Parpadear) reaches the lights here, on the UI thread, in the order
  // it was posted. A light may always go dark; it comes on only while the state allows.
  const bool puedeEncender = FEstado.LucesPermitidas();
  if (!luces.left || puedeEncender) Image2.SetVisible(luces.left);
  if (!luces.right || puedeEncender) Image3.SetVisible(luces.right);
}

LRESULT TFDaruzar::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  switch (msg) {
    case WM_SYSCOMMAND:
      if ((wparam & 0xFFF0) == SC_MINIMIZE && OcultarAlMinimizar && OcultarAlMinimizar()) return 0;
      break;
    case WM_ENDSESSION:
      if (wparam && (lparam & ENDSESSION_CLOSEAPP)) {
        // An installer's restart manager closes the program to replace its files, and waits for
        // the process to end: it ends as "Salir" ends it. A session that ends for good ends the
        // process right after this message, and nothing need be done.
        Close();
        return 0;
      }
      break;
    default:
      break;
  }
  return ui::Form::HandleMessage(msg, wparam, lparam);
}
