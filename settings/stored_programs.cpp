/*
 * Turns the stored characters into program names and back; one bad name refuses the whole list.
 */
#include "settings/stored_programs.h"

#include "command/command_line.h"

namespace settings {

std::optional<std::vector<std::wstring>> ProgramasFrom(std::wstring_view data) {
  std::vector<std::wstring> programas;
  if (data.empty() || data == std::wstring_view(L"\0", 1)) return programas;
  // Some writers leave out the final null after the last name's own: the same list.
  if (data.size() >= 2 && data.substr(data.size() - 2) == std::wstring_view(L"\0\0", 2)) {
    // Without the list's closing null each name still has its own: a, null, b, null, null becomes
    // a, null, b, null.
    data.remove_suffix(1);
  }
  // With a null at the end, find below cannot fail and end + 1 stays within the data.
  if (data.back() != L'\0') return std::nullopt;
  while (!data.empty()) {
    const std::size_t end = data.find(L'\0');
    const std::wstring_view nombre = data.substr(0, end);
    if (command::NombreDePrograma(nombre) != nombre) return std::nullopt;
    programas.emplace_back(nombre);
    data.remove_prefix(end + 1);
  }
  return programas;
}

std::wstring ToStore(const std::vector<std::wstring>& programas) {
  std::wstring data;
  for (const std::wstring& nombre : programas) {
    data += nombre;
    data.push_back(L'\0');
  }
  data.push_back(L'\0');
  return data;
}

}  // namespace settings
