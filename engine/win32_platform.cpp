#include "engine/win32_platform.h"

#include <system_error>

namespace engine {

Win32Platform::Win32Platform(HWND window, UINT eyeLightMessage, UINT workerEndedMessage)
    : window_(window), eyeLightMessage_(eyeLightMessage), workerEndedMessage_(workerEndedMessage) {}

void Win32Platform::InjectKey(std::uint8_t vk, std::uint8_t scan, std::uint32_t flags) {
  keybd_event(vk, scan, flags, 0);
}

void Win32Platform::ShowEyeLights(EyeLights lights) {
  Post(eyeLightMessage_, 0, lights.left ? 1 : 0);
  Post(eyeLightMessage_, 1, lights.right ? 1 : 0);
}

void Win32Platform::ReportError() {
  MessageBoxW(nullptr, L"Error durante la ejecución. Tizmo desactivado.", L"Error", MB_ICONERROR);
}

void Win32Platform::WorkerEnded() {
  Post(workerEndedMessage_, 0, 0);
}

void Win32Platform::Post(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!PostMessageW(window_, message, wParam, lParam)) {
    throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                            "PostMessageW");
  }
}

}  // namespace engine
