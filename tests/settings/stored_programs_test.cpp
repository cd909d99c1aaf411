// The programs' stored form: a list written is read back as it was; any other shape is no list.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/stored_programs.h"

namespace settings {
namespace {

using namespace std::string_literals;

TEST(StoredPrograms, AListWrittenIsReadBackAsItWas) {
  // The empty list must come back as an empty list, not as none; case, spaces and non-ASCII
  // letters must survive unchanged.
  for (const std::vector<std::wstring>& programas : std::vector<std::vector<std::wstring>>{
           {}, {L"obs64.exe"}, {L"OBS64.EXE", L"Copia de Seguridad.exe", L"ñandú.exe"}}) {
    EXPECT_EQ(ProgramasFrom(ToStore(programas)), programas);
  }
  // The s suffix keeps the embedded nulls: 5+1+5+1+1 = 13 characters, where a plain literal would
  // stop at the first null.
  EXPECT_EQ(ToStore({L"a.exe", L"b.exe"}), L"a.exe\0b.exe\0\0"s);
}

// The first three rows still give a list: the list's closing null may be missing, a name's may
// not, so a.exe reads with one null but not with none or three.
TEST(StoredPrograms, OtherShapesAreNoList) {
  struct Case {
    const char* what;
    std::wstring data;
    // Not the same as an empty vector, which is a valid list of no programs.
    std::optional<std::vector<std::wstring>> list;
  } cases[] = {
      {"nothing", L""s, std::vector<std::wstring>{}},
      {"a null alone", L"\0"s, std::vector<std::wstring>{}},
      {"without the final null", L"a.exe\0"s, std::vector<std::wstring>{L"a.exe"}},
      {"no null at all", L"a.exe"s, std::nullopt},
      {"an empty name among them", L"a.exe\0\0b.exe\0\0"s, std::nullopt},
      {"a name without .exe", L"obs64\0\0"s, std::nullopt},
      {"a path", L"C:\\obs64.exe\0\0"s, std::nullopt},
      {"a wildcard", L"*.exe\0\0"s, std::nullopt},
      {"a name too long", std::wstring(257, L'a') + L".exe\0\0"s, std::nullopt},
      {"three nulls at the end", L"a.exe\0\0\0"s, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ProgramasFrom(c.data), c.list);
  }
}

}  // namespace
}  // namespace settings
