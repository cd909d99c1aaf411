// Start at sign-in: the Run command (quoted, whatever the path), how a command is recognised as
// this program's, the switch, and the value in the registry.
#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "base/error.h"
#include "base/run_value.h"
#include "shell/autostart.h"

namespace {

TEST(AutostartTest, TheCommandIsTheQuotedPathAndTheSwitch) {
  EXPECT_EQ(base::RunCommand(L"C:\\Program Files\\x y\\TizmoVorneo.exe"),
            L"\"C:\\Program Files\\x y\\TizmoVorneo.exe\" /bandeja");
  // However long the path, it is the module's own, whole.
  const std::wstring exe = shell::ModulePath();
  EXPECT_EQ(exe.size(), wcslen(exe.c_str()));
  EXPECT_EQ(::GetFileAttributesW(exe.c_str()) & FILE_ATTRIBUTE_DIRECTORY, 0u);
  EXPECT_TRUE(base::StartsProgram(base::RunCommand(exe), exe));
}

TEST(AutostartTest, ACommandStartsThisProgramOnlyWhenItsFirstArgumentNamesIt) {
  const std::wstring exe = L"C:\\Program Files\\x y\\TizmoVorneo.exe";
  struct Case {
    const wchar_t* command;
    bool ours;
  } cases[] = {
      {L"\"C:\\Program Files\\x y\\TizmoVorneo.exe\" /bandeja", true},
      {L"\"c:\\program files\\X Y\\tizmovorneo.EXE\" /bandeja", true},
      {L"  \"C:\\Program Files\\x y\\TizmoVorneo.exe\"", true},
      {L"\"C:\\Program Files\\x y\\TizmoVorneo.exe.bak\" /bandeja", false},
      {L"\"C:\\Otra\\TizmoVorneo.exe\" /bandeja", false},
      // Unquoted, a path with spaces is split at the first one: it names another program.
      {L"C:\\Program Files\\x y\\TizmoVorneo.exe /bandeja", false},
      {L"\"C:\\Program Files\\x y\\TizmoVorneo.exe", false},
      {L"", false},
      {L"\"\"", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.command);
    EXPECT_EQ(base::StartsProgram(c.command, exe), c.ours);
  }
  EXPECT_TRUE(
      base::StartsProgram(L"C:\\Tizmo\\TizmoVorneo.exe /bandeja", L"C:\\Tizmo\\TizmoVorneo.exe"));
}

// A key of the tests' own, removed before and after.
class AutostartKeyTest : public testing::Test {
 protected:
  static constexpr wchar_t kKey[] = L"Software\\Tizmo Vorneo pruebas\\Run";
  void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, L"Software\\Tizmo Vorneo pruebas"); }
  void TearDown() override { SetUp(); }

  static std::wstring Value(DWORD* type = nullptr) {
    wchar_t data[512] = {};
    DWORD bytes = sizeof data;
    const LSTATUS s =
        ::RegGetValueW(HKEY_CURRENT_USER, kKey, names::kRunValue, RRF_RT_ANY, type, data, &bytes);
    return s == ERROR_SUCCESS ? data : L"(none)";
  }
};

TEST_F(AutostartKeyTest, EnableWritesTheQuotedCommandAndDisableRemovesIt) {
  const std::wstring exe = L"C:\\Program Files\\x y\\TizmoVorneo.exe";
  const shell::Autostart autostart(exe, kKey);
  EXPECT_FALSE(autostart.Enabled()) << "no key yet";
  autostart.Disable();  // nothing to remove is fine
  autostart.Enable();
  DWORD type = 0;
  EXPECT_EQ(Value(&type), L"\"C:\\Program Files\\x y\\TizmoVorneo.exe\" /bandeja");
  EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
  EXPECT_TRUE(autostart.Enabled());
  EXPECT_FALSE(shell::Autostart(L"C:\\Otra\\TizmoVorneo.exe", kKey).Enabled());
  autostart.Disable();
  EXPECT_EQ(Value(), L"(none)");
  EXPECT_FALSE(autostart.Enabled());
}

TEST_F(AutostartKeyTest, AValueOfAnotherKindOrLengthIsReadSafely) {
  const std::wstring exe = L"C:\\TizmoVorneo.exe";
  const shell::Autostart autostart(exe, kKey);
  HKEY raw = nullptr;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, kKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &raw,
                              nullptr),
            ERROR_SUCCESS);
  // A number where a string belongs.
  const DWORD number = 7;
  ASSERT_EQ(::RegSetValueExW(raw, names::kRunValue, 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&number), sizeof number),
            ERROR_SUCCESS);
  EXPECT_FALSE(autostart.Enabled());
  // A string with no final null, longer than the first buffer.
  const std::wstring longer = L"\"" + exe + L"\" " + std::wstring(2000, L'x');
  ASSERT_EQ(::RegSetValueExW(raw, names::kRunValue, 0, REG_SZ,
                             reinterpret_cast<const BYTE*>(longer.data()),
                             static_cast<DWORD>(longer.size() * sizeof(wchar_t))),
            ERROR_SUCCESS);
  EXPECT_TRUE(autostart.Enabled());
  ::RegCloseKey(raw);
}

TEST(AutostartErrorTest, AKeyThatCannotBeWrittenThrowsTheLayersError) {
  const shell::Autostart autostart(L"C:\\TizmoVorneo.exe", std::wstring(300, L'x'));
  EXPECT_THROW(autostart.Enable(), base::Error);
}

}  // namespace
