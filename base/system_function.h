// Where the newer system functions are looked up: GetProcAddress, never a static import, which
// would make the loader refuse the program on the older systems its manifest names. The look-up
// is defined in a file of its own (system_function.cpp) so that a test program can link one of
// its own in its place, and see the program run as on an older Windows where none is found.
#pragma once

#include <windows.h>

namespace base {

// The function `name` of the loaded system DLL `module`, or nullptr where this Windows lacks it.
FARPROC FindSystemFunction(HMODULE module, const char* name) noexcept;

// The function `name` of the loaded system DLL named `module` as type F, or nullptr where this
// Windows lacks it. Not cached: every caller is rare (start-up, window creation, a DPI change).
template <class F>
F SystemFunction(const wchar_t* module, const char* name) noexcept {
  HMODULE dll = ::GetModuleHandleW(module);
  if (!dll) return nullptr;
  const FARPROC proc = FindSystemFunction(dll, name);
  // Through void(*)(), the one function type that converts to every other without a warning.
  return reinterpret_cast<F>(reinterpret_cast<void (*)()>(proc));
}

}  // namespace base
