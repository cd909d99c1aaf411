// The entry that the benchmark's command-line tools share.
#pragma once

namespace bench {

// Runs `run` with the process's wide command line split into arguments. Returns what it returns;
// 2 when the command line cannot be read, and 1, with the exception's text after `tool`'s name on
// stderr, when it throws.
int RunTool(const char* tool, int (*run)(int argc, wchar_t** argv));

}  // namespace bench
