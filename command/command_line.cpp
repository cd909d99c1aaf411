/*
 * Turns a command line into one order, and an order into bytes and back. Argumentos drops the
 * program's name and splits the rest; Interpretar reduces those arguments to an Orden or to an
 * error text for the user. Codificar lays the order out as a fixed header followed by an optional
 * name. Decodificar rebuilds it and refuses values outside the limits that Interpretar keeps, so a
 * limit changed in Interpretar must change in EnRango too. NombreDePrograma serves both
 * directions.
 */
#include "command/command_line.h"

#include <algorithm>
#include <cstring>
#include <cwctype>

#include "base/names.h"

namespace command {
namespace {

// A decimal number of at most `maxDigits` digits and nothing else.
std::optional<std::uint32_t> Numero(std::wstring_view text, std::size_t maxDigits) {
  // The digit limit is what keeps `n` from overflowing: callers pass at most 9, and 999,999,999
  // fits in 32 bits. Empty text is refused, so "/activar:" is an error and not 0.
  if (text.empty() || text.size() > maxDigits) return std::nullopt;
  std::uint32_t n = 0;
  for (wchar_t c : text) {
    if (c < L'0' || c > L'9') return std::nullopt;
    n = n * 10 + static_cast<std::uint32_t>(c - L'0');
  }
  return n;
}

std::wstring Minusculas(std::wstring_view text) {
  std::wstring lower(text);
  for (wchar_t& c : lower) c = static_cast<wchar_t>(std::towlower(c));
  return lower;
}

// Whether a value fits its order, as Interpretar leaves it.
bool EnRango(Accion accion, std::uint32_t valor) {
  // Decodificar casts a received number to Accion, so a value that matches no case can arrive; it
  // ends at the final false. Without a default, a compiler that warns about unhandled enum values
  // points here when an Accion is added.
  switch (accion) {
    case Accion::ActivarMinutos:
      return valor >= 1 && valor <= kMaxMinutos;
    case Accion::Hasta:
      // Minutes since midnight: 0 is 00:00, and the largest that Interpretar gives is 23 * 60 + 59
      // = 1439.
      return valor < kMaxMinutos;
    case Accion::Mientras:
      return valor != 0;  // a process's number; a program's name comes with 0
    case Accion::Activar:
    case Accion::Desactivar:
    case Accion::Salir:
      return valor == 0;
    // Nothing else travels: no order at all, the usage, and the program's own ways in.
    case Accion::Ninguna:
    case Accion::Ayuda:
    case Accion::Estado:
    case Accion::Alternar:
    case Accion::PermitirSuspender:
    case Accion::Habilitar:
    case Accion::Deshabilitar:
    case Accion::Mirar:
    case Accion::FinDelProceso:
    case Accion::Vigilar:
    case Accion::Olvidar:
      break;
  }
  return false;
}

constexpr std::wstring_view kBlancos = L" \t";

// The next argument of `line` from `at` on (blanks skipped), with `at` moved past it.
std::optional<std::wstring> Siguiente(std::wstring_view line, std::size_t& at) {
  // find_first_not_of returns npos when only blanks are left; min turns that into the end of the
  // line.
  at = std::min(line.size(), line.find_first_not_of(kBlancos, at));
  if (at == line.size()) return std::nullopt;
  std::wstring arg;
  while (at < line.size() && kBlancos.find(line[at]) == std::wstring_view::npos) {
    // Quotes may open in the middle of an argument and only protect blanks: /mientras:"mi app.exe"
    // gives /mientras:mi app.exe. Backslashes escape nothing.
    if (line[at] == L'"') {
      // Without a closing quote, the rest of the line belongs to the argument.
      const std::size_t close = std::min(line.size(), line.find(L'"', at + 1));
      arg.append(line.substr(at + 1, close - at - 1));
      at = std::min(line.size(), close + 1);
    } else {
      arg.push_back(line[at++]);
    }
  }
  return arg;
}

bool TerminaEnExe(std::wstring_view nombre) {
  // The size test comes first, as size() - 4 would wrap around for shorter names.
  return nombre.size() >= 4 && Minusculas(nombre.substr(nombre.size() - 4)) == L".exe";
}

}  // namespace

// Returns the bare file name with .exe added if it lacks it, or nothing when it cannot be one.
// Feeding it its own result gives the same name back, which Decodificar relies on.
std::optional<std::wstring> NombreDePrograma(std::wstring_view texto) {
  constexpr std::wstring_view kNoValen = L"\\/:*?\"<>|";
  if (texto.empty() || texto == L"." || texto == L"..") return std::nullopt;
  for (wchar_t c : texto) {
    if (c < 0x20 || kNoValen.find(c) != std::wstring_view::npos) return std::nullopt;
  }
  // Windows drops a trailing dot or space from file names, so no ordinary program would match.
  if (texto.back() == L'.' || texto.back() == L' ') return std::nullopt;
  std::wstring nombre(texto);
  if (!TerminaEnExe(nombre)) nombre += L".exe";
  // Checked after the suffix is added, so the limit covers the complete name.
  if (nombre.size() > kMaxNombre) return std::nullopt;
  return nombre;
}

std::vector<std::wstring> Argumentos(std::wstring_view commandLine) {
  std::size_t at = std::min(commandLine.size(), commandLine.find_first_not_of(kBlancos));
  // The program's name: quoted up to the next quote, or up to the first blank, as the system
  // reads it.
  if (at < commandLine.size() && commandLine[at] == L'"') {
    at = commandLine.find(L'"', at + 1);
    // An unclosed quote makes the whole line the program's name, leaving no arguments.
    if (at == std::wstring_view::npos) return {};
    ++at;
  } else {
    at = std::min(commandLine.size(), commandLine.find_first_of(kBlancos, at));
  }
  std::vector<std::wstring> args;
  while (const std::optional<std::wstring> arg = Siguiente(commandLine, at)) {
    // A pair of quotes with nothing inside yields an empty argument, not the end of the line, so
    // it is skipped and reading goes on.
    if (!arg->empty()) args.push_back(*arg);
  }
  return args;
}

namespace {

// The limit of 1440 is spelled out here and in Interpretar's message; both must follow
// kMaxMinutos.
const std::wstring kUsoEntero =
    std::wstring(L"Uso: ") + names::kProgramFile + L" [" + names::kTraySwitch +
    L"] [orden]\n"
    L"\n"
    L"/activar — activo sin fin\n"
    L"/activar:MINUTOS — activo de 1 a 1440 minutos\n"
    L"/hasta:HH:MM — activo hasta la próxima vez que sean las HH:MM\n"
    L"/mientras:PID — activo mientras se ejecute ese proceso\n"
    L"/mientras:PROGRAMA — activo mientras se ejecute ese programa, por ejemplo obs64.exe\n"
    L"/desactivar — inactivo\n"
    L"/salir — cierra el programa\n"
    L"/estado — dice en la consola si está activo (código de salida 0) o no (1)\n" +
    names::kTraySwitch +
    L" — empieza en el área de notificación\n"
    L"/? — esta ayuda\n"
    L"\n"
    L"La orden va a cada Tizmo Vorneo abierto. Si no hay ninguno, /activar, /hasta y /mientras "
    L"lo abren ya activo.";

}  // namespace

// A view into kUsoEntero, so it must stay below it: globals of one file are initialised in order.
// Initialisers of globals in other files must not rely on it.
const std::wstring_view kUso = kUsoEntero;

// Takes the arguments in order and returns at the first one it cannot accept. No arguments at all
// is no error: the result holds Accion::Ninguna.
std::variant<Orden, std::wstring> Interpretar(const std::vector<std::wstring>& args) {
  Orden orden;
  for (const std::wstring& arg : args) {
    if (arg.size() < 2 || (arg[0] != L'/' && arg[0] != L'-')) {
      return L"No se entiende «" + arg + L"»: las opciones empiezan por / o -.";
    }
    // Options match in either case, while `arg` keeps the original for messages and program names.
    // Lowering goes character by character, so positions in `texto` are those in `arg` minus one.
    const std::wstring texto = Minusculas(std::wstring_view(arg).substr(1));
    // Only the first colon separates: /hasta:17:30 gives "hasta" and "17:30".
    const std::size_t dos = texto.find(L':');
    const std::wstring nombre = texto.substr(0, dos);
    const std::wstring_view valor =
        dos == std::wstring::npos ? std::wstring_view() : std::wstring_view(texto).substr(dos + 1);
    // Tells "/activar:" from "/activar", as `valor` is empty for both.
    const bool conValor = dos != std::wstring::npos;

    if (nombre == std::wstring_view(names::kTraySwitch).substr(1) && !conValor) {
      // Not an order, so it can stand before or after one without counting towards the limit of
      // one.
      orden.bandeja = true;
      continue;
    }
    Orden nueva;
    if (nombre == L"activar" && !conValor) {
      nueva.accion = Accion::Activar;
    } else if (nombre == L"activar") {
      const auto minutos = Numero(valor, 4);
      if (!minutos || *minutos < 1 || *minutos > kMaxMinutos) {
        return L"«" + arg + L"»: los minutos van de 1 a 1440, por ejemplo /activar:90.";
      }
      nueva = {.accion = Accion::ActivarMinutos, .valor = *minutos};
    } else if (nombre == L"hasta") {
      // H:MM or HH:MM: the minutes always with two digits.
      const std::size_t sep = valor.find(L':');
      // The colon and two digits make 3: "17:30" has size 5 and its colon at 2, while "17:3"
      // fails.
      const bool forma = sep != std::wstring_view::npos && valor.size() - sep == 3;
      const auto horas = forma ? Numero(valor.substr(0, sep), 2) : std::nullopt;
      const auto minutos = forma ? Numero(valor.substr(sep + 1), 2) : std::nullopt;
      // The fallbacks 24 and 60 are out of range, so the test below also catches text that did not
      // parse.
      const std::uint32_t h = horas.value_or(24), m = minutos.value_or(60);
      if (h > 23 || m > 59) {
        return L"«" + arg +
               L"»: la hora se escribe HH:MM, de 00:00 a 23:59, por ejemplo "
               L"/hasta:17:30.";
      }
      // 17:30 becomes 17 * 60 + 30 = 1050.
      nueva = {.accion = Accion::Hasta, .valor = h * 60 + m};
    } else if (nombre == L"mientras") {
      // Digits alone are a process's number; anything else, a program's name, in its own case.
      const bool digitos =
          !valor.empty() && valor.find_first_not_of(L"0123456789") == std::wstring_view::npos;
      // 0, or more than 9 digits, leaves pid at 0 and ends in the error below. A program named
      // with digits alone needs its suffix: 4242.exe.
      const std::uint32_t pid = digitos ? Numero(valor, 9).value_or(0) : 0;
      // Cut from `arg` to keep its case. In /mientras:obs64.exe, `dos` is 8 and the name starts at
      // 10, past the leading slash and the colon.
      const auto programa = digitos || !conValor
                                ? std::nullopt
                                : NombreDePrograma(std::wstring_view(arg).substr(dos + 2));
      if (pid != 0) {
        nueva = {.accion = Accion::Mientras, .valor = pid};
      } else if (programa) {
        nueva = {.accion = Accion::Mientras, .nombre = *programa};
      } else {
        return L"«" + arg +
               L"»: escriba el número del proceso (PID) o el nombre de su programa, sin "
               L"carpeta ni comodines, por ejemplo /mientras:4242 o /mientras:obs64.exe.";
      }
    } else if (nombre == L"desactivar" && !conValor) {
      nueva.accion = Accion::Desactivar;
    } else if (nombre == L"salir" && !conValor) {
      nueva.accion = Accion::Salir;
    } else if (nombre == L"estado" && !conValor) {
      nueva.accion = Accion::Estado;
    } else if (nombre == L"?" && !conValor) {
      nueva.accion = Accion::Ayuda;
    } else {
      return L"Opción desconocida: «" + arg + L"».";
    }
    // Tested after the argument is parsed, so a mistake in a second order is reported before the
    // fact that there are two.
    if (orden.accion != Accion::Ninguna) return std::wstring(L"Una sola orden cada vez.");
    // Copied field by field, because assigning `nueva` whole would clear a `bandeja` already set.
    orden.accion = nueva.accion;
    orden.valor = nueva.valor;
    orden.nombre = std::move(nueva.nombre);
  }
  // It only asks: with nothing to start, a place to start in means the line was meant otherwise.
  if (orden.accion == Accion::Estado && orden.bandeja) {
    return L"/estado va sola, sin " + std::wstring(names::kTraySwitch) + L": no abre nada.";
  }
  return orden;
}

std::vector<unsigned char> Codificar(const Orden& orden) {
  const Mensaje m{static_cast<std::uint32_t>(orden.accion), orden.valor};
  // The name follows the header without a terminator; its length is implied by the total size.
  // `bandeja` is not sent.
  std::vector<unsigned char> bytes(sizeof m + orden.nombre.size() * sizeof(wchar_t));
  std::memcpy(bytes.data(), &m, sizeof m);
  if (!orden.nombre.empty()) {
    std::memcpy(bytes.data() + sizeof m, orden.nombre.data(),
                orden.nombre.size() * sizeof(wchar_t));
  }
  return bytes;
}

std::optional<Orden> Decodificar(std::uintptr_t marca, const void* data, std::size_t size) {
  // The size test must precede the subtraction below, which would wrap around for a short block.
  if (marca != kMarca || size < sizeof(Mensaje) || !data) return std::nullopt;
  const std::size_t resto = size - sizeof(Mensaje);
  // Half a character is refused, and the limit bounds the allocation for the name.
  if (resto % sizeof(wchar_t) != 0 || resto / sizeof(wchar_t) > kMaxNombre) return std::nullopt;
  Mensaje m;
  // Copied out, since `data` may not be aligned for a Mensaje.
  std::memcpy(&m, data, sizeof m);
  const auto accion = static_cast<Accion>(m.accion);
  if (resto == 0) {
    // Without a name, /mientras needs a process number, so 0 is refused here.
    if (!EnRango(accion, m.valor)) return std::nullopt;
    return Orden{.accion = accion, .valor = m.valor};
  }
  // A name goes only with /mientras, and only as NombreDePrograma leaves it.
  std::wstring nombre(resto / sizeof(wchar_t), L'\0');
  std::memcpy(nombre.data(), static_cast<const unsigned char*>(data) + sizeof m, resto);
  // Refuses a name that NombreDePrograma rejects or would alter, such as "obs64" without its
  // suffix. A number and a name together are refused too.
  if (accion != Accion::Mientras || m.valor != 0 || NombreDePrograma(nombre) != nombre) {
    return std::nullopt;
  }
  return Orden{.accion = accion, .nombre = std::move(nombre)};
}

}  // namespace command
