/*
 * Hands the look-up straight to GetProcAddress, passing its nullptr on unchanged.
 */
#include "base/system_function.h"

namespace base {

FARPROC FindSystemFunction(HMODULE module, const char* name) noexcept {
  return ::GetProcAddress(module, name);
}

}  // namespace base
