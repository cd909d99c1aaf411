/*
 * Reads and writes the values of one owned registry key and hands the system's status back to the
 * caller. Open or Create must succeed first, since the other calls go through the handle they
 * store. A value of the wrong type or size gives ERROR_UNSUPPORTED_TYPE, which keeps it apart from
 * a missing one. Both text reads share one loop that grows its buffer until the value fits.
 */
#include "base/registry.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace base {

// Whatever the outcome, the key held before is closed; after a failure the object holds none.
LSTATUS RegistryKey::Open(HKEY root, const wchar_t* path, REGSAM access) noexcept {
  HKEY key = nullptr;
  const LSTATUS status = ::RegOpenKeyExW(root, path, 0, access, &key);
  // A failed call may leave anything in `key`: nothing of it is owned.
  key_.reset(status == ERROR_SUCCESS ? key : nullptr);
  return status;
}

LSTATUS RegistryKey::Create(HKEY root, const wchar_t* path, REGSAM access) noexcept {
  HKEY key = nullptr;
  const LSTATUS status = ::RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                                           nullptr, &key, nullptr);
  key_.reset(status == ERROR_SUCCESS ? key : nullptr);
  return status;
}

// `number` may be overwritten even when the read is refused, so it counts only on ERROR_SUCCESS.
LSTATUS RegistryKey::ReadNumber(const wchar_t* name, DWORD& number) const noexcept {
  DWORD type = 0;
  DWORD bytes = sizeof(number);
  const LSTATUS status = ::RegQueryValueExW(key_.get(), name, nullptr, &type,
                                            reinterpret_cast<BYTE*>(&number), &bytes);
  // Longer than four bytes, shorter, or of another type: some other program's or a damaged value.
  if (status == ERROR_MORE_DATA) return ERROR_UNSUPPORTED_TYPE;
  if (status != ERROR_SUCCESS) return status;
  // Size alone is not enough: a REG_SZ of one character and its null also takes four bytes.
  if (type != REG_DWORD || bytes != sizeof(number)) return ERROR_UNSUPPORTED_TYPE;
  return ERROR_SUCCESS;
}

namespace {

// A value of one of `types`, however long, as its characters; with `whole`, only one of whole
// characters.
LSTATUS ReadChars(HKEY key, const wchar_t* name, std::initializer_list<DWORD> types, bool whole,
                  std::wstring& text) {
  std::vector<wchar_t> data(MAX_PATH + 16);
  for (;;) {
    DWORD type = 0;
    DWORD bytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LSTATUS status =
        ::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &bytes);
    if (status == ERROR_MORE_DATA) {
      // `bytes` now holds the size needed. The extra element covers an odd count: 601 bytes give
      // 301 characters, room for 602. The loop asks again because the value may have grown
      // meanwhile.
      data.resize(bytes / sizeof(wchar_t) + 1);
      continue;
    }
    if (status != ERROR_SUCCESS) return status;
    if (std::find(types.begin(), types.end(), type) == types.end() ||
        (whole && bytes % sizeof(wchar_t) != 0)) {
      return ERROR_UNSUPPORTED_TYPE;
    }
    // The division drops an odd last byte, which gets here only without `whole`: 7 bytes give 3
    // characters.
    text.assign(data.data(), bytes / sizeof(wchar_t));
    return ERROR_SUCCESS;
  }
}

}  // namespace

LSTATUS RegistryKey::ReadText(const wchar_t* name, std::wstring& text) const {
  const LSTATUS status = ReadChars(key_.get(), name, {REG_SZ, REG_EXPAND_SZ}, false, text);
  // Registry strings need not end in a null: the length is the byte count's.
  if (status == ERROR_SUCCESS) {
    while (!text.empty() && text.back() == L'\0') text.pop_back();
  }
  return status;
}

LSTATUS RegistryKey::ReadMultiText(const wchar_t* name, std::wstring& data) const {
  // The nulls stay in `data`, since they separate the strings of the list.
  return ReadChars(key_.get(), name, {REG_MULTI_SZ}, true, data);
}

LSTATUS RegistryKey::WriteMultiText(const wchar_t* name, const std::wstring& data) const noexcept {
  // Nothing is appended: `data` must already carry the null after each string and the one that
  // ends the list.
  return ::RegSetValueExW(key_.get(), name, 0, REG_MULTI_SZ,
                          reinterpret_cast<const BYTE*>(data.data()),
                          static_cast<DWORD>(data.size() * sizeof(wchar_t)));
}

LSTATUS RegistryKey::WriteNumber(const wchar_t* name, DWORD number) const noexcept {
  return ::RegSetValueExW(key_.get(), name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number),
                          sizeof(number));
}

LSTATUS RegistryKey::WriteText(const wchar_t* name, const std::wstring& text) const noexcept {
  // The added one stores the terminating null: "ab" is written as 6 bytes.
  return ::RegSetValueExW(key_.get(), name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                          static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

LSTATUS RegistryKey::DeleteValue(const wchar_t* name) const noexcept {
  return ::RegDeleteValueW(key_.get(), name);
}

}  // namespace base
