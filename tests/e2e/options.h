// What a test run is told from outside: the program to start, the screen DPI it should find, and
// where screenshots go.
#pragma once

#include <string>

namespace e2e {

struct Options {
  std::wstring program;  // Windows path of TizmoVorneo.exe
  int expected_dpi = 96;
  std::wstring shots_dir;  // Windows path, no trailing separator
  // Windows path of the file that Wine's trace of the program's calls goes to (the file this run's
  // standard error was sent to), for the tests that read it; empty when not traced.
  std::wstring trace;
  // Windows path of a program with windows of every kind (tizmo_window_helper.exe), of which the
  // tests that look at the running programs start copies; empty when not given.
  std::wstring helper;
};

// Parses --program=PATH, --dpi=N, --trace=PATH and --helper=PATH (after GoogleTest has taken its
// own flags) and
// the environment variable TIZMO_SHOTS. Returns an empty string on success, else what is wrong.
std::string ParseOptions(int argc, wchar_t** argv, Options& out);

// Under Wine the build hands us Unix paths; drive Z: is the Unix root.
std::wstring ToWindowsPath(std::wstring path);

const Options& TheOptions();
void SetOptions(Options options);

}  // namespace e2e
