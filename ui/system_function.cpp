/*
 * Forwards to GetProcAddress, so an export the module lacks yields null.
 */
#include "ui/system_function.h"

namespace ui {

FARPROC FindSystemFunction(HMODULE module, const char* name) noexcept {
  return ::GetProcAddress(module, name);
}

}  // namespace ui
