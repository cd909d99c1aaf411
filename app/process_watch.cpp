#include "app/process_watch.h"

#include <utility>

#include "base/error.h"

namespace tizmo {

ProcessWatch::ProcessWatch(base::UniqueHandle process, HWND window, UINT message, WPARAM cookie)
    : process_(std::move(process)), window_(window), message_(message), cookie_(cookie) {
  base::Check(::RegisterWaitForSingleObject(&wait_, process_.get(), &ProcessWatch::Ended, this,
                                            INFINITE, WT_EXECUTEONLYONCE),
              "RegisterWaitForSingleObject");
}

ProcessWatch::~ProcessWatch() {
  // INVALID_HANDLE_VALUE: waits for a callback under way, which uses this object.
  ::UnregisterWaitEx(wait_, INVALID_HANDLE_VALUE);
}

void CALLBACK ProcessWatch::Ended(void* self, BOOLEAN) {
  const auto* watch = static_cast<const ProcessWatch*>(self);
  // A window that is gone has nobody left to tell.
  static_cast<void>(::PostMessageW(watch->window_, watch->message_, watch->cookie_, 0));
}

}  // namespace tizmo
