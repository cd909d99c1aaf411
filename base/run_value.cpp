#include "base/run_value.h"

#include <windows.h>

#include <algorithm>
#include <optional>

#include "base/names.h"

namespace base {
namespace {

constexpr std::wstring_view kBlanks = L" \t";

// The program a command line starts, as Windows reads it (within quotes, or up to the first
// blank); nothing when a quote is left open.
std::optional<std::wstring_view> ProgramOf(std::wstring_view command) {
  command = command.substr(std::min(command.size(), command.find_first_not_of(kBlanks)));
  if (!command.empty() && command.front() == L'"') {
    const size_t close = command.find(L'"', 1);
    if (close == std::wstring_view::npos) return std::nullopt;
    return command.substr(1, close - 1);
  }
  return command.substr(0, std::min(command.size(), command.find_first_of(kBlanks)));
}

}  // namespace

bool SamePath(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

std::wstring RunCommand(std::wstring_view exe) {
  return L"\"" + std::wstring(exe) + L"\" " + names::kTraySwitch;
}

bool StartsProgram(std::wstring_view command, std::wstring_view exe) {
  const std::optional<std::wstring_view> program = ProgramOf(command);
  return program && !program->empty() && SamePath(*program, exe);
}

}  // namespace base
