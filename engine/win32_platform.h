// The worker's platform on Windows: keybd_event for the key, messages to the main window for the
// eye lights and the end, and a message box for an error.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include "engine/worker.h"

namespace engine {

class Win32Platform final : public Platform {
 public:
  // The eye-light message carries wParam 0 for the left light or 1 for the right one, and lParam 1
  // to show it or 0 to hide it. The ended message carries nothing.
  Win32Platform(HWND window, UINT eyeLightMessage, UINT workerEndedMessage);

  void InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override;
  void ShowEyeLights(EyeLights lights) override;
  void ReportError() override;
  void WorkerEnded() override;

 private:
  // Throws std::system_error when the post fails, so that the cycle reports it.
  void Post(UINT message, WPARAM wParam, LPARAM lParam);

  const HWND window_;
  const UINT eyeLightMessage_;
  const UINT workerEndedMessage_;
};

}  // namespace engine
