// Where the newer system functions are looked up: GetProcAddress. In a file of its own so that a
// test program can link a look-up of its own in its place, and see the program run as on an older
// Windows where none of them is found.
#pragma once

#include <windows.h>

namespace ui {

// The function `name` of the loaded system DLL `module`, or nullptr where this Windows lacks it.
FARPROC FindSystemFunction(HMODULE module, const char* name) noexcept;

}  // namespace ui
