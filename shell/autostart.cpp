/*
 * Finds this program's own path and reads, writes or deletes its value under the user's Run key.
 * Enable stores a command built from exe_, and Enabled asks whether the stored command starts that
 * same exe_. Disable deletes the value by name, whatever it starts. A missing key or value is an
 * ordinary answer when reading or deleting; other registry failures throw through Fail.
 */
#include "shell/autostart.h"

#include "base/error.h"
#include "base/registry.h"
#include "base/run_value.h"

namespace shell {
namespace {

// Registry calls return their error code instead of setting the last error, so it is passed in.
[[noreturn]] void Fail(const char* what, LSTATUS status) {
  throw base::Error(what, static_cast<unsigned long>(status));
}

}  // namespace

std::wstring ModulePath() {
  // GetModuleFileNameW cuts the path to the buffer without saying how long it is: the buffer
  // grows until the path fits, up to the longest path Windows has.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) base::ThrowLastError("GetModuleFileNameW");
    // A cut path returns the full buffer size, so only a smaller n proves a fit: 260 of 260 means
    // another try with 520.
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) base::ThrowLastError("GetModuleFileNameW");
    path.resize(path.size() * 2);
  }
}

Autostart::Autostart(std::wstring exe, std::wstring key)
    : exe_(std::move(exe)), key_(std::move(key)) {}

bool Autostart::Enabled() const {
  base::RegistryKey key;
  LSTATUS status = key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_QUERY_VALUE);
  if (status == ERROR_FILE_NOT_FOUND) return false;
  if (status != ERROR_SUCCESS) Fail("RegOpenKeyExW", status);
  std::wstring command;
  status = key.ReadText(names::kRunValue, command);
  // A value of another type starts nothing.
  if (status == ERROR_FILE_NOT_FOUND || status == ERROR_UNSUPPORTED_TYPE) return false;
  if (status != ERROR_SUCCESS) Fail("RegQueryValueExW", status);
  return base::StartsProgram(command, exe_);
}

void Autostart::Enable() const {
  base::RegistryKey key;
  LSTATUS status = key.Create(HKEY_CURRENT_USER, key_.c_str(), KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) Fail("RegCreateKeyExW", status);
  status = key.WriteText(names::kRunValue, base::RunCommand(exe_));
  if (status != ERROR_SUCCESS) Fail("RegSetValueExW", status);
}

void Autostart::Disable() const {
  base::RegistryKey key;
  LSTATUS status = key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_SET_VALUE);
  // Without the key there is no value to delete.
  if (status == ERROR_FILE_NOT_FOUND) return;
  if (status != ERROR_SUCCESS) Fail("RegOpenKeyExW", status);
  status = key.DeleteValue(names::kRunValue);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) Fail("RegDeleteValueW", status);
}

}  // namespace shell
