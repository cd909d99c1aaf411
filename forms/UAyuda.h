// TFAyuda, the help window: what the program does, in a small tool window shown modally over the
// main window.
#pragma once

#include <string_view>

#include "ui/ui.h"

class TFAyuda : public ui::Form {
 public:
  explicit TFAyuda(ui::Component* AOwner);

  ui::Label& Label1;
};

namespace uayuda {

// The help text: lines separated by CR LF, no line break after the last.
extern const std::wstring_view kTextoAyuda;

}  // namespace uayuda
