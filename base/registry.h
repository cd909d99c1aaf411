// The registry as the program's parts use it: a key opened or created under a root, and its values
// read, written and deleted. Both registry users (settings/ and shell/) go through it, so a
// missing key, a value of another type and a refusal mean the same to each.
//
// Every call answers with the registry's own status and throws nothing (short of memory):
// ERROR_SUCCESS; ERROR_FILE_NOT_FOUND when the key or the value is not there;
// ERROR_UNSUPPORTED_TYPE when a value is there with another type or size; any other code when the
// registry refused. What a failure means is the caller's to decide (see base/README.md).
#pragma once

#include <windows.h>

#include <string>

#include "base/handle.h"

namespace base {

class RegistryKey {
 public:
  // Opens `path` under `root` (a predefined key or any open one) for `access`. A failure leaves
  // no key open.
  LSTATUS Open(HKEY root, const wchar_t* path, REGSAM access) noexcept;
  // The same, creating the key (and any missing above it) as a lasting one when it is not there.
  LSTATUS Create(HKEY root, const wchar_t* path, REGSAM access) noexcept;

  // A REG_DWORD of exactly four bytes.
  LSTATUS ReadNumber(const wchar_t* name, DWORD& number) const noexcept;
  // A REG_SZ or REG_EXPAND_SZ (not expanded), however long, without the nulls it may end in or
  // lack.
  LSTATUS ReadText(const wchar_t* name, std::wstring& text) const;
  // A REG_MULTI_SZ as stored: its characters, the nulls between and after its texts included; one
  // of an odd number of bytes is of another size.
  LSTATUS ReadMultiText(const wchar_t* name, std::wstring& data) const;
  LSTATUS WriteNumber(const wchar_t* name, DWORD number) const noexcept;
  // As REG_SZ, with its final null.
  LSTATUS WriteText(const wchar_t* name, const std::wstring& text) const noexcept;
  // As REG_MULTI_SZ: `data` holds each text with its null, and the final null.
  LSTATUS WriteMultiText(const wchar_t* name, const std::wstring& data) const noexcept;
  LSTATUS DeleteValue(const wchar_t* name) const noexcept;

 private:
  UniqueRegKey key_;
};

}  // namespace base
