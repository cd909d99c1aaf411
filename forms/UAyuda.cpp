/*
 * Holds the help text and sets it as the label's caption.
 */
#include "forms/UAyuda.h"

namespace uayuda {

const std::wstring_view kTextoAyuda =
    L"\r\n"
    L"  Éste es un tizmo muy simple; sólo capaz de mantenerse despierto y mantener despierto "
    L"también a Windows, impidiendo que entre en estado Suspendido o Hibernado.\r\n"
    L"\r\n"
    L"  \r\n"
    L"\r\n"
    L"Tizmo Vorneo\r\n"
    L"tizmo@example.org";

}  // namespace uayuda

TFAyuda::TFAyuda(ui::Component* AOwner) : ui::Form(AOwner, Formulario()) {
  // The label, a member, is already built here; this replaces its placeholder caption.
  Label1.SetCaption(uayuda::kTextoAyuda);
}
