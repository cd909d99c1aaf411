// Where the program's DLLs come from: the system's from System32 only, never the program's folder.
#pragma once

#include "base/handle.h"

namespace base {

// SetDefaultDllDirectories(System32 only) where it exists (Windows 7 has it only with an update);
// returns whether it was applied. Called first thing, before anything can load a DLL.
bool LoadSystemDllsFromSystem32Only();

// Loads the system DLL `name` ("shell32.dll") from System32, for what only some uses of the program
// need; empty where it cannot be loaded (GetLastError says why).
UniqueModule LoadSystemDll(const wchar_t* name);

}  // namespace base
