/*
 * Splits the process's wide command line, passes the arguments to a tool's function and turns its
 * exceptions into an exit code.
 */
#include "tool_main.h"

#include <windows.h>
// after windows.h, which it needs
#include <shellapi.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace bench {
namespace {

// CommandLineToArgvW returns pointers and strings in one block, freed by a single LocalFree.
struct LocalFreeDeleter {
  void operator()(LPWSTR* p) const { LocalFree(p); }
};

}  // namespace

int RunTool(const char* tool, int (*run)(int argc, wchar_t** argv)) {
  int argc = 0;
  std::unique_ptr<LPWSTR, LocalFreeDeleter> argv(CommandLineToArgvW(GetCommandLineW(), &argc));
  if (!argv) {
    std::fprintf(stderr, "cannot read the command line\n");
    return 2;
  }
  try {
    return run(argc, argv.get());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s: %s\n", tool, e.what());
    return 1;
  }
}

}  // namespace bench
