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

#include <cstdint>
#include <optional>

#include "base/ids.h"
#include "engine/worker.h"

namespace engine {

// ids::kEyeLightsMessage: both eye lights after a change: wParam bit 0 the left light, bit 1 the
// right one; lParam 0. ids::kWorkerEndedMessage: the worker ended after an error: wParam and
// lParam 0. ids::kKeyPressMessage: whether the cycle's press moved the system's last-input time:
// wParam 1 or 0; lParam 0.

struct WindowMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};

WindowMessage EncodeEyeLights(EyeLights lights);
WindowMessage EncodeWorkerEnded();
WindowMessage EncodeKeyPress(bool took);

// What a message from the worker tells its window.
struct WorkerNotice {
  enum class Kind { EyeLights, Ended, KeyPress };
  Kind kind;
  EyeLights lights;   // for Kind::EyeLights
  bool took = false;  // for Kind::KeyPress
};

// Whether a press took, from the system's last-input tick (GetLastInputInfo) just before it and
// a while after it, and the tick (GetTickCount) of the press. Moved: some input came after, the
// press's or the user's, and either keeps the computer awake. Not moved, but the last input was
// in the press's own tick: the two cannot be told apart, and the press is given the benefit of the
// doubt (the next press judges again) rather than raise a false alarm. The 32-bit ticks wrap
// round every 49.7 days.
constexpr bool PressTook(std::uint32_t before, std::uint32_t after, std::uint32_t press) {
  return after != before || static_cast<std::int32_t>(before - press) >= 0;
}

// The notice a message carries, or nothing for any other message (and for one of these ids with
// parameters that Encode never produces).
std::optional<WorkerNotice> DecodeWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam);

// The worker's Windows side. Besides the key, it looks whether each press reached the system: an
// injected key does not while the workstation is locked, while a window of a program with higher
// rights is in front, or in a disconnected session, and nothing says so but the last-input time
// that does not move.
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
  // The tick just before the cycle's press, until the first eye-light change after it (about 4 s
  // later) looks whether the system's last-input time moved; the system may take its time to
  // count an injected key, so the look is not made at once.
  std::uint32_t pressTick_ = 0;
  std::uint32_t inputBeforePress_ = 0;
  bool pressToCheck_ = false;
};

}  // namespace engine
