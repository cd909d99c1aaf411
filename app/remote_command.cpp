#include "app/remote_command.h"

#include <string_view>

#include "base/handle.h"
#include "base/names.h"

namespace tizmo {

std::vector<HWND> RunningInstances() {
  std::vector<HWND> windows;
  ::EnumWindows(
      [](HWND hwnd, LPARAM found) {
        // Every window of the program is of that class: the main one is unowned and has the
        // program's title.
        wchar_t cls[64], title[64];
        if (::GetClassNameW(hwnd, cls, static_cast<int>(std::size(cls))) &&
            std::wstring_view(cls) == names::kFormClass && !::GetWindow(hwnd, GW_OWNER) &&
            ::GetWindowTextW(hwnd, title, static_cast<int>(std::size(title))) &&
            std::wstring_view(title) == names::kTitle) {
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

bool SendOrder(HWND window, const command::Orden& orden) {
  command::Mensaje mensaje = command::Codificar(orden);
  COPYDATASTRUCT data{.dwData = command::kMarca, .cbData = sizeof mensaje, .lpData = &mensaje};
  DWORD_PTR taken = FALSE;
  return ::SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, 5000, &taken) &&
         taken == TRUE;
}

std::optional<command::Orden> ReceivedOrder(const COPYDATASTRUCT& data) {
  return command::Decodificar(data.dwData, data.lpData, data.cbData);
}

bool ProcessRuns(DWORD pid) {
  const base::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
  return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

void ShowUsage(const std::wstring& problem) {
  const std::wstring text = problem.empty() ? std::wstring(command::kUso)
                                            : problem + L"\n\n" + std::wstring(command::kUso);
  ::MessageBoxW(nullptr, text.c_str(), names::kTitle,
                (problem.empty() ? MB_ICONINFORMATION : MB_ICONERROR) | MB_OK);
}

}  // namespace tizmo
