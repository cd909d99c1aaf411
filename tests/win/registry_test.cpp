// The registry helper both registry users stand on: what each kind of value reads as, and the
// statuses that tell "not there" and "of another kind" from a refusal.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/registry.h"

namespace {

// The test key lies under this parent, so deleting the parent's tree removes both, with whatever
// values a test left.
constexpr wchar_t kParent[] = L"Software\\Tizmo Vorneo (registry tests)";
constexpr wchar_t kKey[] = L"Software\\Tizmo Vorneo (registry tests)\\Clave";

// Each test starts with no key, even when an earlier run was cut short before its TearDown. The
// deletion's status is dropped because finding nothing to delete is normal.
class RegistryKeyTest : public testing::Test {
 protected:
  void SetUp() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, kParent); }
  void TearDown() override { SetUp(); }
};

// The data of a text value, byte for byte. Copying one character past size() is within bounds
// because c_str() ends in a null: L"5" with its null gives the four bytes 35 00 00 00.
std::vector<BYTE> Text(const std::wstring& text, bool finalNull) {
  std::vector<BYTE> bytes((text.size() + (finalNull ? 1 : 0)) * sizeof(wchar_t));
  std::memcpy(bytes.data(), text.c_str(), bytes.size());
  return bytes;
}

// The number's low bytes first, cut or padded to the size: 540 (0x21C) in two bytes is 1C 02, and
// 1080 in eight is a whole QWORD.
std::vector<BYTE> Number(DWORD n, std::size_t size) {
  std::vector<BYTE> bytes(size);
  // From the fifth byte on a zero is written outright, since shifting a 32-bit value by 32 or more
  // is undefined.
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<BYTE>(i < 4 ? n >> (8 * i) : 0);
  return bytes;
}

TEST_F(RegistryKeyTest, EachValueReadsAsWhatItIsOrAsAnotherType) {
  const std::wstring longText = L"\"C:\\a b\\TizmoVorneo.exe\" " + std::wstring(3000, L'x');
  // The expected number and text count only where their status is ERROR_SUCCESS; elsewhere 0 and
  // L"" just fill the row.
  struct Case {
    const char* name;
    DWORD type;
    std::vector<BYTE> data;
    LSTATUS numberStatus;
    DWORD number;
    LSTATUS textStatus;
    std::wstring text;
  };
  // Neither type nor size is enough alone for a number: a two-byte REG_DWORD is refused, and so
  // are four bytes of REG_BINARY. No data at all is an empty text but not a number.
  const Case cases[] = {
      {"a DWORD", REG_DWORD, Number(1080, 4), ERROR_SUCCESS, 1080, ERROR_UNSUPPORTED_TYPE, L""},
      {"a two-byte DWORD", REG_DWORD, Number(540, 2), ERROR_UNSUPPORTED_TYPE, 0,
       ERROR_UNSUPPORTED_TYPE, L""},
      {"an empty DWORD", REG_DWORD, {}, ERROR_UNSUPPORTED_TYPE, 0, ERROR_UNSUPPORTED_TYPE, L""},
      {"a QWORD", REG_QWORD, Number(1080, 8), ERROR_UNSUPPORTED_TYPE, 0, ERROR_UNSUPPORTED_TYPE,
       L""},
      {"a big-endian DWORD", REG_DWORD_BIG_ENDIAN, Number(1080, 4), ERROR_UNSUPPORTED_TYPE, 0,
       ERROR_UNSUPPORTED_TYPE, L""},
      {"four raw bytes", REG_BINARY, Number(1, 4), ERROR_UNSUPPORTED_TYPE, 0,
       ERROR_UNSUPPORTED_TYPE, L""},
      {"a short text", REG_SZ, Text(L"5", true), ERROR_UNSUPPORTED_TYPE, 0, ERROR_SUCCESS, L"5"},
      {"a text with no final null", REG_SZ, Text(L"C:\\x.exe", false), ERROR_UNSUPPORTED_TYPE, 0,
       ERROR_SUCCESS, L"C:\\x.exe"},
      {"a long text with no final null", REG_SZ, Text(longText, false), ERROR_UNSUPPORTED_TYPE, 0,
       ERROR_SUCCESS, longText},
      {"an expandable text, read as written", REG_EXPAND_SZ, Text(L"%SystemRoot%\\x.exe", true),
       ERROR_UNSUPPORTED_TYPE, 0, ERROR_SUCCESS, L"%SystemRoot%\\x.exe"},
      {"an empty text", REG_SZ, {}, ERROR_UNSUPPORTED_TYPE, 0, ERROR_SUCCESS, L""},
  };
  base::RegistryKey key;
  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kKey, KEY_SET_VALUE | KEY_QUERY_VALUE), ERROR_SUCCESS);
  // The values go in through a plain handle, so that type, length and a missing final null are
  // stored just as the case gives them.
  HKEY raw = nullptr;
  ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_SET_VALUE, &raw), ERROR_SUCCESS);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the same name again replaces type and data together, so nothing needs deleting
    // between cases.
    ASSERT_EQ(
        ::RegSetValueExW(raw, L"v", 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size())),
        ERROR_SUCCESS);
    DWORD number = 0;
    EXPECT_EQ(key.ReadNumber(L"v", number), c.numberStatus);
    if (c.numberStatus == ERROR_SUCCESS) {
      EXPECT_EQ(number, c.number);
    }
    // No case expects this text, so a read that reports success without filling it in fails, even
    // for the empty text.
    std::wstring text = L"(unread)";
    EXPECT_EQ(key.ReadText(L"v", text), c.textStatus);
    if (c.textStatus == ERROR_SUCCESS) {
      EXPECT_EQ(text, c.text);
    }
  }
  ::RegCloseKey(raw);
}

TEST_F(RegistryKeyTest, WhatIsNotThereIsNotFoundAndARefusalKeepsItsCode) {
  base::RegistryKey key;
  // Open does not make the key: the fixture has removed it, and it is still absent until Create
  // below.
  EXPECT_EQ(key.Open(HKEY_CURRENT_USER, kKey, KEY_QUERY_VALUE), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(key.Create(HKEY_CURRENT_USER, kKey, KEY_SET_VALUE | KEY_QUERY_VALUE), ERROR_SUCCESS);
  DWORD number = 0;
  std::wstring text;
  EXPECT_EQ(key.ReadNumber(L"n", number), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.ReadText(L"t", text), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(key.DeleteValue(L"n"), ERROR_FILE_NOT_FOUND);

  ASSERT_EQ(key.WriteNumber(L"n", 0xFFFFFFFF), ERROR_SUCCESS);
  ASSERT_EQ(key.WriteText(L"t", L"\"C:\\a b\\x.exe\" /bandeja"), ERROR_SUCCESS);
  // A second handle, with query rights only, shows that the values come from the registry and not
  // from something the writing object kept.
  base::RegistryKey again;
  ASSERT_EQ(again.Open(HKEY_CURRENT_USER, kKey, KEY_QUERY_VALUE), ERROR_SUCCESS);
  EXPECT_EQ(again.ReadNumber(L"n", number), ERROR_SUCCESS);
  EXPECT_EQ(number, 0xFFFFFFFFu);
  EXPECT_EQ(again.ReadText(L"t", text), ERROR_SUCCESS);
  EXPECT_EQ(text, L"\"C:\\a b\\x.exe\" /bandeja");
  EXPECT_EQ(key.DeleteValue(L"n"), ERROR_SUCCESS);
  EXPECT_EQ(again.ReadNumber(L"n", number), ERROR_FILE_NOT_FOUND);

  // A key the registry will not make (its name is over 255 characters): neither "not there" nor
  // success, and nothing is held that a later call could use.
  const std::wstring tooLong = std::wstring(kParent) + L"\\" + std::wstring(300, L'x');
  const LSTATUS refused = key.Create(HKEY_CURRENT_USER, tooLong.c_str(), KEY_SET_VALUE);
  EXPECT_NE(refused, ERROR_SUCCESS);
  EXPECT_NE(refused, ERROR_FILE_NOT_FOUND);
  // The earlier handle had the right to set values, so a write that succeeded here would mean the
  // failed Create had left it in use.
  EXPECT_NE(key.WriteNumber(L"n", 1), ERROR_SUCCESS) << "the key opened before is let go";
}

}  // namespace
