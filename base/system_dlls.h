// Where the program's DLLs come from: the system's from System32 only, never the program's folder.
#pragma once

namespace base {

// SetDefaultDllDirectories(System32 only) where it exists (Windows 7 has it only with an update);
// returns whether it was applied. Called first thing, before anything can load a DLL.
bool LoadSystemDllsFromSystem32Only();

}  // namespace base
