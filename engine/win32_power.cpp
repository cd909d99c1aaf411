#include "engine/win32_power.h"

#include <windows.h>

namespace engine {

void RetenerSistema(bool retener) noexcept {
  // Nothing to report on failure (the call has none that a program can act on): the key press
  // still keeps the system awake wherever it reaches it.
  static_cast<void>(
      ::SetThreadExecutionState(retener ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS));
}

}  // namespace engine
