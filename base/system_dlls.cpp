#include "base/system_dlls.h"

#include <windows.h>

#include <string>

#include "base/system_function.h"

namespace base {

bool LoadSystemDllsFromSystem32Only() {
  auto set = SystemFunction<decltype(&::SetDefaultDllDirectories)>(L"kernel32.dll",
                                                                   "SetDefaultDllDirectories");
  return set && set(LOAD_LIBRARY_SEARCH_SYSTEM32);
}

UniqueModule LoadSystemDll(const wchar_t* name) {
  UniqueModule dll(::LoadLibraryExW(name, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  if (dll || ::GetLastError() != ERROR_INVALID_PARAMETER) return dll;
  // Windows 7 without its loader update knows no such flag: the full path, so that no DLL of that
  // name beside the program is taken instead.
  wchar_t system[MAX_PATH];
  const UINT n = ::GetSystemDirectoryW(system, MAX_PATH);
  if (n == 0 || n >= MAX_PATH) return dll;
  const std::wstring path = std::wstring(system, n) + L"\\" + name;
  dll.reset(::LoadLibraryW(path.c_str()));
  return dll;
}

}  // namespace base
