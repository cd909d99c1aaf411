#include "base/system_dlls.h"

#include <windows.h>

#include "base/system_function.h"

namespace base {

bool LoadSystemDllsFromSystem32Only() {
  auto set = SystemFunction<decltype(&::SetDefaultDllDirectories)>(L"kernel32.dll",
                                                                   "SetDefaultDllDirectories");
  return set && set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

}  // namespace base
