// The GNU C++ runtime's default terminate handler writes the active exception's demangled type to
// stderr, which a windowed program does not have; it costs the .exe the whole demangler and a
// printf (about 70 KB). Ours ends the program the same way, without the message. Nothing is
// expected to reach it: every window procedure and the entry catch what they call.
#include <cstdlib>

#if defined(__GLIBCXX__)
namespace __gnu_cxx {
void __verbose_terminate_handler() {
  std::abort();
}
}  // namespace __gnu_cxx
#endif
