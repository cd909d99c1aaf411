// The start-at-sign-in value's data, shared by the program (which writes it) and its installer
// (which removes it at uninstall only when it starts the copy being removed): one rule for both.
#pragma once

#include <string>
#include <string_view>

namespace base {

// `"<exe>" /bandeja`: this .exe's full path, quoted (a path with spaces must never be split), and
// the switch that starts the program in the notification area.
std::wstring RunCommand(std::wstring_view exe);

// Whether two paths name the same file, compared without regard to case, as Windows compares them.
bool SamePath(std::wstring_view a, std::wstring_view b);

// Whether `command` starts `exe`: its first argument, quoted or not, names it (SamePath).
bool StartsProgram(std::wstring_view command, std::wstring_view exe);

}  // namespace base
