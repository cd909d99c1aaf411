#include "forms/UAtajo.h"

#include <utility>

TFAtajo::TFAtajo(ui::Component* AOwner, std::uint16_t actual, Aplicar aplicar)
    : ui::Form(AOwner, Formulario()), FAplicar(std::move(aplicar)) {
  HotKey1.SetValue(actual);
}

// A refusal spoke of the combination before.
void TFAtajo::HotKey1Change(ui::Component&) {
  Label2.Hide();
}

// "Aceptar": the combination shown, held from now on; refused, the window says so and stays.
void TFAtajo::Button1Click(ui::Component&) {
  // Modifiers without a key are no combination yet: as if the control were empty.
  const std::uint16_t combinacion = HotKey1.Value();
  if (FAplicar((combinacion & 0xFF) ? combinacion : 0)) {
    Close();
    return;
  }
  Label2.Show();
  HotKey1.SetFocus();
}

// "Quitar": no hotkey.
void TFAtajo::Button2Click(ui::Component&) {
  FAplicar(0);
  Close();
}

void TFAtajo::Button3Click(ui::Component&) {
  Close();
}
