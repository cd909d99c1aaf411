#include "forms/UMientras.h"

#include <utility>

TFMientras::TFMientras(ui::Component* AOwner, std::vector<Programa> programas,
                       command::Ordenar ordenar)
    : ui::Form(AOwner, Formulario()),
      FProgramas(std::move(programas)),
      FOrdenar(std::move(ordenar)) {
  std::vector<ui::ListView::Row> filas;
  filas.reserve(FProgramas.size());
  for (const Programa& p : FProgramas) filas.push_back({p.nombre, p.titulo});
  ListView1.SetRows(std::move(filas));
  if (FProgramas.empty()) {
    // Nothing to pick: the window says so where the list would be, and "Aceptar" takes nothing.
    ListView1.Hide();
    Label2.Show();
  } else {
    // Enter at once takes the first; the arrows and the first letters go on from there.
    ListView1.Select(0);
  }
  BAceptar.SetEnabled(ListView1.Selected() >= 0);
}

// A click beside the rows leaves none selected: "Aceptar" waits for one.
void TFMientras::ListView1Change(ui::Component&) {
  BAceptar.SetEnabled(ListView1.Selected() >= 0);
}

void TFMientras::ListView1DblClick(ui::Component& Sender) {
  BAceptarClick(Sender);
}

void TFMientras::BAceptarClick(ui::Component&) {
  const int elegido = ListView1.Selected();
  if (elegido < 0) return;
  FElegida = command::Orden{
      .accion = CheckBox1.Checked() ? command::Accion::Vigilar : command::Accion::Mientras,
      .nombre = FProgramas[static_cast<size_t>(elegido)].nombre};
  Close();
}

void TFMientras::BCancelarClick(ui::Component&) {
  Close();
}

void TFMientras::Elegir() {
  FElegida.reset();
  ShowModal();
  // Given once the window has gone: whatever the order shows (a box, say) comes over the main
  // window, not over one that is closing.
  if (FElegida) FOrdenar(*FElegida);
}
