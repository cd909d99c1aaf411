#include "forms/UProgramas.h"

#include <algorithm>
#include <utility>

TFProgramas::TFProgramas(ui::Component* AOwner, Lista lista, command::Ordenar ordenar)
    : ui::Form(AOwner, Formulario()), FLista(std::move(lista)), FOrdenar(std::move(ordenar)) {
  Mostrar(0);
}

void TFProgramas::Mostrar(int fila) {
  FNombres = FLista();
  std::vector<ui::ListView::Row> filas;
  filas.reserve(FNombres.size());
  for (const std::wstring& nombre : FNombres) filas.push_back({nombre});
  ListView1.SetRows(std::move(filas));
  const bool ninguno = FNombres.empty();
  if (!ninguno) ListView1.Select(std::min(fila, ListView1.Count() - 1));
  // None left: the text says so in the list's place, and the focus, should "Quitar" have it, goes
  // on to "Cerrar" as "Quitar" is disabled.
  ListView1.SetVisible(!ninguno);
  Label2.SetVisible(ninguno);
  BQuitar.SetEnabled(ListView1.Selected() >= 0);
}

// A click beside the rows leaves none selected: "Quitar" waits for one.
void TFProgramas::ListView1Change(ui::Component&) {
  BQuitar.SetEnabled(ListView1.Selected() >= 0);
}

void TFProgramas::BQuitarClick(ui::Component&) {
  const int fila = ListView1.Selected();
  if (fila < 0) return;
  FOrdenar({.accion = command::Accion::Olvidar, .nombre = FNombres[static_cast<size_t>(fila)]});
  // The owner's list as it is now, the next name where the one taken off was.
  Mostrar(fila);
}

void TFProgramas::BCerrarClick(ui::Component&) {
  Close();
}
