// The layer's one error policy: a failed Create*/Register*/COM call throws base::Error, and an
// exception that escapes an event handler is reported here, and shown by the application.
#pragma once

#include <windows.h>

#include "base/error.h"

namespace ui {

class AppContext;

// Inside a catch block: shows the exception being handled through `app`, or (no application) in a
// plain error box.
void ReportCurrentException(AppContext* app);

// The barrier of every window procedure of the layer: an exception must not unwind through the
// system's frames, so it is reported to the window's application and the message counts as
// handled (0).
template <class Handler>
LRESULT HandleGuarded(AppContext* app, Handler&& handler) noexcept {
  try {
    return handler();
  } catch (...) {
    ReportCurrentException(app);
    return 0;
  }
}

}  // namespace ui
