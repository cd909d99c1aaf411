// The command line's switches, and the message that carries an order to a running instance.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <variant>
#include <vector>

#include "command/command_line.h"

namespace command {
namespace {

// Each row gives Interpretar its arguments and the Orden it must return. A time becomes hours
// times 60 plus minutes: 17:30 is 1050, and 23:59 is 1439. After /mientras, digits alone are a
// process number kept in valor, while 4242.exe is a name; a name without .exe gets it added, even
// after another dot, as in Mi Programa.v2.exe.
TEST(CommandLine, TheSwitchesAsWrittenInAnyCaseWithSlashOrDash) {
  struct Case {
    std::vector<std::wstring> args;
    Orden orden;
  } cases[] = {
      {{}, {}},
      {{L"/bandeja"}, {.bandeja = true}},
      {{L"/activar"}, {.accion = Accion::Activar}},
      {{L"-ACTIVAR"}, {.accion = Accion::Activar}},
      {{L"/Activar:1"}, {.accion = Accion::ActivarMinutos, .valor = 1}},
      {{L"/activar:1440"}, {.accion = Accion::ActivarMinutos, .valor = 1440}},
      {{L"/activar:0090"}, {.accion = Accion::ActivarMinutos, .valor = 90}},
      {{L"/hasta:17:30"}, {.accion = Accion::Hasta, .valor = 17 * 60 + 30}},
      {{L"-HASTA:7:05"}, {.accion = Accion::Hasta, .valor = 7 * 60 + 5}},
      {{L"/hasta:00:00"}, {.accion = Accion::Hasta, .valor = 0}},
      {{L"/hasta:23:59"}, {.accion = Accion::Hasta, .valor = 1439}},
      {{L"/mientras:4242"}, {.accion = Accion::Mientras, .valor = 4242}},
      {{L"/mientras:obs64"}, {.accion = Accion::Mientras, .nombre = L"obs64.exe"}},
      {{L"/MIENTRAS:OBS64.EXE"}, {.accion = Accion::Mientras, .nombre = L"OBS64.EXE"}},
      {{L"/mientras:Mi Programa.v2"},
       {.accion = Accion::Mientras, .nombre = L"Mi Programa.v2.exe"}},
      {{L"/mientras:4242.exe"}, {.accion = Accion::Mientras, .nombre = L"4242.exe"}},
      {{L"/mientras:" + std::wstring(256, L'a')},
       {.accion = Accion::Mientras, .nombre = std::wstring(256, L'a') + L".exe"}},
      {{L"/desactivar"}, {.accion = Accion::Desactivar}},
      {{L"/SALIR"}, {.accion = Accion::Salir}},
      {{L"/?"}, {.accion = Accion::Ayuda}},
      {{L"-?"}, {.accion = Accion::Ayuda}},
      {{L"/estado"}, {.accion = Accion::Estado}},
      {{L"-ESTADO"}, {.accion = Accion::Estado}},
      {{L"/bandeja", L"/activar:30"},
       {.accion = Accion::ActivarMinutos, .valor = 30, .bandeja = true}},
      {{L"/hasta:8:00", L"-Bandeja"}, {.accion = Accion::Hasta, .valor = 480, .bandeja = true}},
  };
  for (const Case& c : cases) {
    // An empty list has no args[0] to read, hence the fixed label. The conversion narrows one wide
    // character at a time, which suits these rows because their switches are plain ASCII.
    SCOPED_TRACE(c.args.empty() ? "(none)" : std::string(c.args[0].begin(), c.args[0].end()));
    const auto result = Interpretar(c.args);
    // The message streamed here is evaluated only when the assertion fails, which is when the
    // result holds one. ASSERT then leaves the test, so the std::get<Orden> below cannot throw.
    ASSERT_TRUE(std::holds_alternative<Orden>(result)) << std::get<std::wstring>(result);
    EXPECT_EQ(std::get<Orden>(result), c.orden);
  }
}

// The rows sit just past the limits of the test above: 0 and 1441 minutes fail where 1 and 1440
// pass, and a name of 257 letters where 256 pass. The hour may have one digit but the minutes need
// two, so 12:5 fails while 7:05 is taken. /estado beside another order gets the message about a
// single order, beside /bandeja one of its own.
TEST(CommandLine, AnythingElseSaysWhatIsWrongAndHowItIsWritten) {
  struct Case {
    std::vector<std::wstring> args;
    // Looked for anywhere in the message, so the wording around it can change without breaking the
    // row.
    std::wstring says;  // part of the message
  } cases[] = {
      {{L"activar"}, L"empiezan por / o -"},
      {{L"/"}, L"empiezan por / o -"},
      {{L"/activa"}, L"Opción desconocida: «/activa»"},
      {{L"/activar:"}, L"de 1 a 1440"},
      {{L"/activar:0"}, L"de 1 a 1440"},
      {{L"/activar:1441"}, L"de 1 a 1440"},
      {{L"/activar:-5"}, L"de 1 a 1440"},
      {{L"/activar:1e3"}, L"de 1 a 1440"},
      {{L"/activar:99999999999"}, L"de 1 a 1440"},
      {{L"/hasta"}, L"HH:MM"},
      {{L"/hasta:24:00"}, L"HH:MM"},
      {{L"/hasta:12:60"}, L"HH:MM"},
      {{L"/hasta:12:5"}, L"HH:MM"},
      {{L"/hasta:12:300"}, L"HH:MM"},
      {{L"/hasta:123:00"}, L"HH:MM"},
      {{L"/hasta:1230"}, L"HH:MM"},
      {{L"/hasta:12.30"}, L"HH:MM"},
      {{L"/mientras"}, L"PID"},
      {{L"/mientras:0"}, L"PID"},
      {{L"/mientras:1234567890"}, L"PID"},
      // A program is named by its file's name alone.
      {{L"/mientras:C:\\Archivos\\obs64.exe"}, L"sin carpeta ni comodines"},
      {{L"/mientras:..\\obs64.exe"}, L"sin carpeta ni comodines"},
      {{L"/mientras:bin/obs64"}, L"sin carpeta ni comodines"},
      {{L"/mientras:obs*.exe"}, L"sin carpeta ni comodines"},
      {{L"/mientras:obs6?"}, L"sin carpeta ni comodines"},
      {{L"/mientras:obs64."}, L"sin carpeta ni comodines"},
      {{L"/mientras:obs64 "}, L"sin carpeta ni comodines"},
      {{L"/mientras:a|b"}, L"sin carpeta ni comodines"},
      {{L"/mientras:" + std::wstring(257, L'a')}, L"sin carpeta ni comodines"},
      {{L"/salir:1"}, L"Opción desconocida"},
      {{L"/bandeja:1"}, L"Opción desconocida"},
      {{L"/activar", L"/desactivar"}, L"Una sola orden"},
      {{L"/salir", L"/salir"}, L"Una sola orden"},
      {{L"/?", L"/activar"}, L"Una sola orden"},
      // /estado only asks: it takes no value and goes with no other switch.
      {{L"/estado:1"}, L"Opción desconocida: «/estado:1»"},
      {{L"/estados"}, L"Opción desconocida"},
      {{L"/estado", L"/activar"}, L"Una sola orden"},
      {{L"/desactivar", L"/estado"}, L"Una sola orden"},
      {{L"/estado", L"/estado"}, L"Una sola orden"},
      {{L"/bandeja", L"/estado"}, L"/estado va sola"},
      {{L"-Estado", L"/BANDEJA"}, L"/estado va sola"},
  };
  for (const Case& c : cases) {
    std::wstring line;
    for (const std::wstring& a : c.args) line += a + L" ";
    SCOPED_TRACE(std::string(line.begin(), line.end()));
    const auto result = Interpretar(c.args);
    ASSERT_TRUE(std::holds_alternative<std::wstring>(result));
    EXPECT_NE(std::get<std::wstring>(result).find(c.says), std::wstring::npos);
  }
}

// Argumentos splits a raw command line and drops the program's name. A quoted name ends at its
// closing quote, so /bandeja counts even with no space before it. Spaces and tabs separate
// arguments except inside quotes, which are removed; an empty pair gives no argument, and a quote
// left open runs to the end of the line.
TEST(CommandLine, TheArgumentsAfterTheProgramsName) {
  struct Case {
    const wchar_t* line;
    std::vector<std::wstring> args;
  } cases[] = {
      {L"TizmoVorneo.exe", {}},
      {L"\"C:\\a b\\TizmoVorneo.exe\" /bandeja", {L"/bandeja"}},
      {L"\"C:\\a b\\TizmoVorneo.exe\"/bandeja", {L"/bandeja"}},
      {L"TizmoVorneo.exe /BANDEJA /activar:30", {L"/BANDEJA", L"/activar:30"}},
      {L"TizmoVorneo.exe \t\"/bandeja\"  ", {L"/bandeja"}},
      {L"TizmoVorneo.exe \"/bandeja x\"", {L"/bandeja x"}},
      {L"TizmoVorneo.exe \"\" /salir", {L"/salir"}},
      {L"TizmoVorneo.exe \"/bandeja", {L"/bandeja"}},
      {L"\"C:\\a b\\TizmoVorneo.exe /bandeja", {}},  // an unclosed program name: all of it
      {L"  TizmoVorneo.exe   -hasta:7:05  ", {L"-hasta:7:05"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.line);
    EXPECT_EQ(Argumentos(c.line), c.args);
  }
  // Only the switch alone asks for the notification area, as the start at sign-in writes it.
  const auto orden = Interpretar(Argumentos(L"\"C:\\a b\\TizmoVorneo.exe\" /bandeja"));
  ASSERT_TRUE(std::holds_alternative<Orden>(orden));
  EXPECT_EQ(std::get<Orden>(orden), Orden{.bandeja = true});
  // Near misses, each wrong in its own way: a longer word, no slash, a second argument that is no
  // switch, and quotes that keep the x in the same argument as the switch.
  for (const wchar_t* wrong :
       {L"TizmoVorneo.exe /bandejas", L"TizmoVorneo.exe bandeja", L"TizmoVorneo.exe /bandeja otra",
        L"TizmoVorneo.exe \"/bandeja x\""}) {
    SCOPED_TRACE(testing::Message() << wrong);
    EXPECT_TRUE(std::holds_alternative<std::wstring>(Interpretar(Argumentos(wrong))));
  }
}

// Codificar turns an order into bytes and Decodificar gives it back, or nullopt when mark, size or
// content does not fit. First come orders that must survive the trip, then names that must not,
// then messages built by hand that must be refused.
TEST(CommandMessage, AnOrderTravelsWholeAndNothingElseIsTakenForOne) {
  for (const Orden& orden :
       {Orden{.accion = Accion::Activar}, Orden{.accion = Accion::ActivarMinutos, .valor = 1440},
        Orden{.accion = Accion::Hasta, .valor = 1439},
        Orden{.accion = Accion::Mientras, .valor = 4242},
        Orden{.accion = Accion::Mientras, .nombre = L"Ñandú Grabador.exe"},
        Orden{.accion = Accion::Mientras, .nombre = std::wstring(256, L'x') + L".EXE"},
        Orden{.accion = Accion::Desactivar}, Orden{.accion = Accion::Salir}}) {
    const std::vector<unsigned char> m = Codificar(orden);
    // Comparing the optional with an Orden also fails on nullopt, so a refusal needs no check of
    // its own.
    EXPECT_EQ(Decodificar(kMarca, m.data(), m.size()), orden);
  }
  // A name travels only with /mientras, whole, and only as the command line would have left it.
  struct BadName {
    const char* what;
    Orden orden;
    // Only the last row uses it: its name is acceptable, but wchar_t is two bytes on Windows, so
    // one byte less cuts the final letter in half.
    std::size_t cut;  // bytes dropped from the end
  } badNames[] = {
      {"a name beside a number",
       {.accion = Accion::Mientras, .valor = 4242, .nombre = L"a.exe"},
       0},
      {"a name with another order", {.accion = Accion::Activar, .nombre = L"a.exe"}, 0},
      {"a name without .exe", {.accion = Accion::Mientras, .nombre = L"obs64"}, 0},
      {"a path", {.accion = Accion::Mientras, .nombre = L"C:\\obs64.exe"}, 0},
      {"a wildcard", {.accion = Accion::Mientras, .nombre = L"*.exe"}, 0},
      {"too long", {.accion = Accion::Mientras, .nombre = std::wstring(257, L'x') + L".exe"}, 0},
      {"half a character", {.accion = Accion::Mientras, .nombre = L"obs64.exe"}, 1},
  };
  for (const BadName& b : badNames) {
    SCOPED_TRACE(b.what);
    const std::vector<unsigned char> m = Codificar(b.orden);
    EXPECT_EQ(Decodificar(kMarca, m.data(), m.size() - b.cut), std::nullopt);
  }
  struct Bad {
    const char* what;
    std::uintptr_t marca;
    // The order's number, then its value. Filled in directly, so a row can carry a number that is
    // no known order, such as 99. {2, 1441} is one minute over the limit, and {3, 1440} is refused
    // because the day's last minute is 23 * 60 + 59 = 1439.
    Mensaje m;
    // The size told to Decodificar, whatever m holds: the first three rows share {1, 0} and vary
    // only the mark or this size.
    std::size_t size;
  } bad[] = {
      {"another mark", kMarca + 1, {1, 0}, sizeof(Mensaje)},
      {"shorter", kMarca, {1, 0}, sizeof(Mensaje) - 1},
      {"longer", kMarca, {1, 0}, sizeof(Mensaje) + 1},
      {"no order", kMarca, {0, 0}, sizeof(Mensaje)},
      {"the usage", kMarca, {static_cast<std::uint32_t>(Accion::Ayuda), 0}, sizeof(Mensaje)},
      // A question is asked otherwise, and never changes anything.
      {"the state's question",
       kMarca,
       {static_cast<std::uint32_t>(Accion::Estado), 0},
       sizeof(Mensaje)},
      {"an unknown order", kMarca, {99, 0}, sizeof(Mensaje)},
      {"no minutes", kMarca, {2, 0}, sizeof(Mensaje)},
      {"too many minutes", kMarca, {2, 1441}, sizeof(Mensaje)},
      {"a minute of no day", kMarca, {3, 1440}, sizeof(Mensaje)},
      {"process 0", kMarca, {4, 0}, sizeof(Mensaje)},
      {"a value where none goes", kMarca, {1, 5}, sizeof(Mensaje)},
      // The program's own ways in: another program must not toggle, schedule or end a process's
      // watch through them.
      {"the hotkey's toggle",
       kMarca,
       {static_cast<std::uint32_t>(Accion::Alternar), 0},
       sizeof(Mensaje)},
      {"the lock choice",
       kMarca,
       {static_cast<std::uint32_t>(Accion::PermitirSuspender), 1},
       sizeof(Mensaje)},
      {"the schedule put in force",
       kMarca,
       {static_cast<std::uint32_t>(Accion::Habilitar), 0},
       sizeof(Mensaje)},
      {"the schedule out of force",
       kMarca,
       {static_cast<std::uint32_t>(Accion::Deshabilitar), 0},
       sizeof(Mensaje)},
      {"the clock's look", kMarca, {static_cast<std::uint32_t>(Accion::Mirar), 0}, sizeof(Mensaje)},
      {"a watch's end",
       kMarca,
       {static_cast<std::uint32_t>(Accion::FinDelProceso), 1},
       sizeof(Mensaje)},
  };
  for (const Bad& b : bad) {
    SCOPED_TRACE(b.what);
    // One byte longer than a Mensaje and zeroed, so the row that claims sizeof(Mensaje) + 1 still
    // describes memory that exists.
    unsigned char bytes[sizeof(Mensaje) + 1] = {};
    std::memcpy(bytes, &b.m, sizeof b.m);
    EXPECT_EQ(Decodificar(b.marca, bytes, b.size), std::nullopt);
  }
  // Mark and size are right and only the pointer is null: it must be refused before the bytes are
  // read.
  EXPECT_EQ(Decodificar(kMarca, nullptr, sizeof(Mensaje)), std::nullopt);
}

}  // namespace
}  // namespace command
