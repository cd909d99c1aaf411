// The worker's platform on Windows: keybd_event for the key, messages to the main window for the
// eye lights and the end, and a message box for an error.
//
// The messages are the one contract between the worker thread and the window: their ids, how they
// are packed and how they are read back are all here, side by side.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <optional>

#include "base/ids.h"
#include "engine/worker.h"

namespace engine {

// ids::kEyeLightsMessage: both eye lights after a change: wParam bit 0 the left light, bit 1 the
// right one; lParam 0. ids::kWorkerEndedMessage: the worker ended after an error: wParam and
// lParam 0.

struct WindowMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

WindowMessage EncodeEyeLights(EyeLights lights);
WindowMessage EncodeWorkerEnded();

// What a message from the worker tells its window.
struct WorkerNotice {
  enum class Kind { EyeLights, Ended };
  Kind kind;
  EyeLights lights;  // for Kind::EyeLights
};

// The notice a message carries, or nothing for any other message (and for one of these ids with
// parameters that Encode never produces).
std::optional<WorkerNotice> DecodeWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam);

class Win32Platform final : public Platform {
 public:
  // Posts the worker's messages to `window`.
  explicit Win32Platform(HWND window);

  void InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) override;
  void ShowEyeLights(EyeLights lights) override;
  void ReportError() override;
  void WorkerEnded() override;

 private:
  // Throws std::system_error when the post fails, so that the cycle reports it.
  void Post(const WindowMessage& m);

  const HWND window_;
};

}  // namespace engine
