/*
 * Turns the command line and TIZMO_SHOTS into one Options value and keeps the run's copy in a
 * file-wide variable. ParseOptions fills the caller's struct and stops at the first bad argument,
 * so fields set before it stay changed. TheOptions gives the defaults until SetOptions has stored
 * a parsed struct.
 */
#include "options.h"

#include <windows.h>

#include <cwchar>
#include <string_view>
#include <utility>

namespace e2e {
namespace {

Options g_options;

bool TakeValue(std::wstring_view arg, std::wstring_view name, std::wstring& value) {
  if (arg.substr(0, name.size()) != name) return false;
  value = arg.substr(name.size());
  return true;
}

}  // namespace

// "/tmp/shots/" becomes "Z:\tmp\shots". Trailing separators go only while more than three
// characters remain, so a drive root such as "Z:\" keeps its own.
std::wstring ToWindowsPath(std::wstring path) {
  if (!path.empty() && path.front() == L'/') path.insert(0, L"Z:");
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  while (path.size() > 3 && path.back() == L'\\') path.pop_back();
  return path;
}

std::string ParseOptions(int argc, wchar_t** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    std::wstring value;
    if (TakeValue(argv[i], L"--program=", value)) {
      out.program = ToWindowsPath(value);
    } else if (TakeValue(argv[i], L"--dpi=", value)) {
      wchar_t* end = nullptr;
      const long dpi = std::wcstol(value.c_str(), &end, 10);
      // Rejects an empty value and trailing characters such as "96x", besides numbers outside 96
      // to 480.
      if (end == value.c_str() || *end != L'\0' || dpi < 96 || dpi > 480) return "bad --dpi value";
      out.expected_dpi = static_cast<int>(dpi);
    } else if (TakeValue(argv[i], L"--trace=", value)) {
      out.trace = ToWindowsPath(value);
    } else if (TakeValue(argv[i], L"--helper=", value)) {
      out.helper = ToWindowsPath(value);
    } else {
      return "unknown argument (expected --program=PATH, --dpi=N, --trace=PATH and --helper=PATH)";
    }
  }
  if (out.program.empty()) return "missing --program=PATH of TizmoVorneo.exe";

  wchar_t shots[MAX_PATH];
  const DWORD n = ::GetEnvironmentVariableW(L"TIZMO_SHOTS", shots, MAX_PATH);
  // A result of MAX_PATH or more is the size needed, with no usable text in the buffer.
  if (n > 0 && n < MAX_PATH) {
    out.shots_dir = ToWindowsPath(shots);
  } else {
    out.shots_dir = L".";
  }
  return {};
}

const Options& TheOptions() {
  return g_options;
}
void SetOptions(Options options) {
  g_options = std::move(options);
}

}  // namespace e2e
