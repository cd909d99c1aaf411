// Holding the system awake through the power API: the execution state of the calling thread,
// which the program's UI thread holds for the program's life, so no thread of its own is needed.
// The system lets go of it with the thread, however the process ends.
#pragma once

namespace engine {

// ES_SYSTEM_REQUIRED held (sleep and hibernation kept away, whether the injected key reaches the
// system or not) or let go. Never ES_DISPLAY_REQUIRED: the screen and the inactivity lock are the
// key's business.
void RetenerSistema(bool retener) noexcept;

}  // namespace engine
