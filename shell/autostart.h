// Start at sign-in: the value "Tizmo Vorneo" under the user's Run key, whose data is this .exe's
// full path, quoted (a path with spaces must never be split), and the switch that starts the
// program in the notification area. The data is built from our own path alone.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "base/names.h"

namespace shell {

// Starts the program in the notification area, its window hidden.
inline constexpr wchar_t kTraySwitch[] = L"/bandeja";

// This .exe's full path, however long.
std::wstring ModulePath();
// `"<exe>" /bandeja`.
std::wstring RunCommand(std::wstring_view exe);
// Whether `command` starts `exe`: its first argument, quoted or not, names it (compared without
// regard to case, as Windows compares paths).
bool StartsProgram(std::wstring_view command, std::wstring_view exe);

class Autostart {
 public:
  // The value under HKEY_CURRENT_USER\<key>, naming `exe`.
  explicit Autostart(std::wstring exe = ModulePath(), std::wstring key = names::kRunKey);

  // Whether the value is there and starts this .exe. Throws base::Error when it cannot be read.
  bool Enabled() const;
  // Writes the value. Throws base::Error.
  void Enable() const;
  // Removes the value; one that is not there is fine. Throws base::Error.
  void Disable() const;

 private:
  std::wstring exe_;
  std::wstring key_;
};

}  // namespace shell
