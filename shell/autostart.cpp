#include "shell/autostart.h"

#include <optional>

#include "base/error.h"
#include "base/registry.h"

namespace shell {
namespace {

bool SamePath(std::wstring_view a, std::wstring_view b) {
  return ::CompareStringOrdinal(a.data(), static_cast<int>(a.size()), b.data(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

[[noreturn]] void Fail(const char* what, LSTATUS status) {
  throw base::Error(what, static_cast<unsigned long>(status));
}

constexpr std::wstring_view kBlanks = L" \t";

struct Split {
  std::wstring_view program;
  std::wstring_view rest;
};

// The program a command line starts, as Windows reads it (within quotes, or up to the first
// blank), and what follows it; nothing when a quote is left open.
std::optional<Split> SplitProgram(std::wstring_view command) {
  command = command.substr(std::min(command.size(), command.find_first_not_of(kBlanks)));
  if (!command.empty() && command.front() == L'"') {
    const size_t close = command.find(L'"', 1);
    if (close == std::wstring_view::npos) return std::nullopt;
    return Split{command.substr(1, close - 1), command.substr(close + 1)};
  }
  const size_t end = std::min(command.size(), command.find_first_of(kBlanks));
  return Split{command.substr(0, end), command.substr(end)};
}

}  // namespace

std::wstring ModulePath() {
  // GetModuleFileNameW cuts the path to the buffer without saying how long it is: the buffer
  // grows until the path fits, up to the longest path Windows has.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD n = ::GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) base::ThrowLastError("GetModuleFileNameW");
    if (n < path.size()) {
      path.resize(n);
      return path;
    }
    if (path.size() >= 32768) base::ThrowLastError("GetModuleFileNameW");
    path.resize(path.size() * 2);
  }
}

std::wstring RunCommand(std::wstring_view exe) {
  return L"\"" + std::wstring(exe) + L"\" " + kTraySwitch;
}

bool StartsProgram(std::wstring_view command, std::wstring_view exe) {
  const std::optional<Split> split = SplitProgram(command);
  return split && !split->program.empty() && SamePath(split->program, exe);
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
  return StartsProgram(command, exe_);
}

void Autostart::Enable() const {
  base::RegistryKey key;
  LSTATUS status = key.Create(HKEY_CURRENT_USER, key_.c_str(), KEY_SET_VALUE);
  if (status != ERROR_SUCCESS) Fail("RegCreateKeyExW", status);
  status = key.WriteText(names::kRunValue, RunCommand(exe_));
  if (status != ERROR_SUCCESS) Fail("RegSetValueExW", status);
}

void Autostart::Disable() const {
  base::RegistryKey key;
  LSTATUS status = key.Open(HKEY_CURRENT_USER, key_.c_str(), KEY_SET_VALUE);
  if (status == ERROR_FILE_NOT_FOUND) return;
  if (status != ERROR_SUCCESS) Fail("RegOpenKeyExW", status);
  status = key.DeleteValue(names::kRunValue);
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) Fail("RegDeleteValueW", status);
}

}  // namespace shell
