// Runs the end-to-end tests against the real program:
//   tizmo_e2e --program=PATH\TizmoVorneo.exe --dpi=96 --helper=PATH\tizmo_window_helper.exe
// (the helper program, of which the tests that look at the running programs start copies).
// Screenshots go to %TIZMO_SHOTS% (the current directory when it is not set).
#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include <cstdio>
#include <string>

#include <gtest/gtest.h>

#include "options.h"

namespace {

class ComScope {
 public:
  ComScope() : ok_(SUCCEEDED(::CoInitializeEx(nullptr, COINIT_MULTITHREADED))) {}
  ~ComScope() {
    if (ok_) ::CoUninitialize();
  }
  ComScope(const ComScope&) = delete;
  ComScope& operator=(const ComScope&) = delete;
  bool ok() const { return ok_; }

 private:
  bool ok_;
};

}  // namespace

int main(int argc, char** argv) {
  // Coordinates of other processes' windows and screen pixels are read unscaled; the manifest
  // declares the awareness, this covers a loader that ignored it.
  ::SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);

  testing::InitGoogleTest(&argc, argv);

  // GoogleTest took its own flags from the narrow copy; take ours from the wide command line so
  // that paths keep every character.
  int wargc = 0;
  wchar_t** wargv = ::CommandLineToArgvW(::GetCommandLineW(), &wargc);
  std::wstring_view gtest_prefix = L"--gtest_";
  int kept = 1;
  for (int i = 1; i < wargc; ++i) {
    if (std::wstring_view(wargv[i]).substr(0, gtest_prefix.size()) != gtest_prefix) {
      wargv[kept++] = wargv[i];
    }
  }
  e2e::Options options;
  const std::string error = e2e::ParseOptions(kept, wargv, options);
  ::LocalFree(wargv);
  if (!error.empty()) {
    std::fprintf(stderr, "tizmo_e2e: %s\n", error.c_str());
    return 2;
  }
  e2e::SetOptions(std::move(options));

  ComScope com;
  if (!com.ok()) {
    std::fprintf(stderr, "tizmo_e2e: COM could not be initialised\n");
    return 2;
  }
  return RUN_ALL_TESTS();
}
