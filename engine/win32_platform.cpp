/*
 * Injects the worker's key events and posts its progress to the main window as messages, which
 * DecodeWorkerMessage turns back into notices. A key-down samples the last-input time; the first
 * eye-light change after it samples again and posts the verdict ahead of the lights. Both calls
 * come from the worker thread, so the fields they share need no lock.
 */
#include "engine/win32_platform.h"

#include <system_error>
#include <utility>

namespace engine {

namespace {

constexpr WPARAM kLeftBit = 0x1;
constexpr WPARAM kRightBit = 0x2;

}  // namespace

WindowMessage EncodeEyeLights(EyeLights lights) {
  const WPARAM bits = (lights.left ? kLeftBit : 0) | (lights.right ? kRightBit : 0);
  return {ids::kEyeLightsMessage, bits, 0};
}

WindowMessage EncodeWorkerEnded() {
  return {ids::kWorkerEndedMessage, 0, 0};
}

WindowMessage EncodeKeyPress(bool took) {
  return {ids::kKeyPressMessage, took ? 1u : 0u, 0};
}

std::optional<WorkerNotice> DecodeWorkerMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == ids::kEyeLightsMessage && (wParam & ~(kLeftBit | kRightBit)) == 0 && lParam == 0) {
    return WorkerNotice{WorkerNotice::Kind::EyeLights,
                        {.left = (wParam & kLeftBit) != 0, .right = (wParam & kRightBit) != 0}};
  }
  if (message == ids::kWorkerEndedMessage && wParam == 0 && lParam == 0) {
    return WorkerNotice{WorkerNotice::Kind::Ended, {}};
  }
  if (message == ids::kKeyPressMessage && wParam <= 1 && lParam == 0) {
    return WorkerNotice{WorkerNotice::Kind::KeyPress, {}, wParam == 1};
  }
  return std::nullopt;
}

Win32Platform::Win32Platform(HWND window) : window_(window) {}

void Win32Platform::InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  // Only the key-down takes the baseline: the key-up follows at once, and a sample there could
  // already include the press, so no movement would show later.
  if (!(flags & KEYEVENTF_KEYUP)) {
    LASTINPUTINFO last{sizeof last, 0};
    pressToCheck_ = GetLastInputInfo(&last) != FALSE;
    inputBeforePress_ = last.dwTime;
    pressTick_ = GetTickCount();
  }
  keybd_event(vk, scan, flags, 0);
}

void Win32Platform::ShowEyeLights(EyeLights lights) {
  LASTINPUTINFO last{sizeof last, 0};
  // The exchange runs first, so a press is judged at most once, even if the second reading fails.
  if (std::exchange(pressToCheck_, false) && GetLastInputInfo(&last)) {
    Post(EncodeKeyPress(PressTook(inputBeforePress_, last.dwTime, pressTick_)));
  }
  Post(EncodeEyeLights(lights));
}

void Win32Platform::ReportError() {
  MessageBoxW(nullptr, L"Error durante la ejecución. Tizmo desactivado.", L"Error", MB_ICONERROR);
}

void Win32Platform::WorkerEnded() {
  Post(EncodeWorkerEnded());
}

void Win32Platform::Post(const WindowMessage& m) {
  // Posting only queues the message, so the worker, which holds its mutex here, does not wait for
  // the window to handle it.
  if (!PostMessageW(window_, m.message, m.wParam, m.lParam)) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "PostMessageW");
  }
}

}  // namespace engine
