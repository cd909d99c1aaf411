// The program's command line: switches that tell a running program (or a new one) to switch on,
// for a while or until a time or while a process runs, to switch off or to end. Parsing and the
// message that carries an order to a running instance; platform-neutral, and nothing here trusts
// its input: a command line is the user's (or a script's) typing, and a message may come from any
// program on the desktop.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "command/orden.h"

namespace command {

inline constexpr std::uint32_t kMaxMinutos = 24 * 60;
// The longest program's name /mientras takes, ".exe" included.
inline constexpr std::size_t kMaxNombre = 260;

// A program as /mientras names it: a file name alone, with ".exe" implied where it lacks it
// ("obs64" is "obs64.exe"), at most kMaxNombre characters. Nothing for a folder or a drive, a
// wildcard, a character no file name holds, or a name the system would read as another (ending in
// a dot or a blank).
std::optional<std::wstring> NombreDePrograma(std::wstring_view texto);

// The arguments after the program's name in a process's command line: separated by blanks, a
// quoted one ("...") may hold blanks, and the quotes go. Empty ones are dropped (a script's empty
// variable). Switches never hold quotes or blanks, so this is all the splitting they need.
std::vector<std::wstring> Argumentos(std::wstring_view commandLine);

// The arguments after the program's name. Switches start with '/' or
// '-' and are matched without regard to case; at most one order, with /bandeja or without (but
// /estado, which starts nothing, alone).
// Either the order, or what is wrong (in Spanish, for the user).
std::variant<Orden, std::wstring> Interpretar(const std::vector<std::wstring>& args);

// How the switches are written, for the box that shows it.
extern const std::wstring_view kUso;

// An order for a running instance, as it travels (WM_COPYDATA): a mark that tells it from any
// other program's data, two 32-bit numbers, and for /mientras a program's name, its wide
// characters without a terminator. /bandeja, /? and /estado never travel.
inline constexpr std::uintptr_t kMarca = 0x545A4F31;  // "TZO1"
struct Mensaje {
  std::uint32_t accion;
  std::uint32_t valor;
};
std::vector<unsigned char> Codificar(const Orden& orden);
// The order a message carries, or nothing for anything that Codificar never produces: another
// mark, another size, an order or a value out of range.
std::optional<Orden> Decodificar(std::uintptr_t marca, const void* data, std::size_t size);

}  // namespace command
