// Where the worker's messages arrive, on the UI thread: a message-only window of the worker's own,
// so that they pass through no window that shows anything. It is made before the worker's factory,
// which needs its address, and outlives the program's other parts: a worker that did not end in
// time goes on posting here, and nobody listens any more. What the messages say
// (engine/win32_platform.h packs and reads them) goes to whoever listens.
#pragma once

#include <windows.h>

#include <functional>

#include "engine/observers.h"
#include "engine/win32_platform.h"
#include "ui/message_window.h"

namespace ui {
class AppContext;
}

namespace tizmo {

class WorkerMailbox {
 public:
  // Throws base::Error when the window cannot be made.
  explicit WorkerMailbox(ui::AppContext& app);

  // Where the worker posts.
  HWND Handle() const noexcept { return window_.Handle(); }

  [[nodiscard]] engine::Subscription Listen(std::function<void(const engine::WorkerNotice&)> heard);

 private:
  engine::Observers<const engine::WorkerNotice&> listeners_;
  ui::MessageWindow window_;  // after the listeners, which its last messages may reach
};

}  // namespace tizmo
