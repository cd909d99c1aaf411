#include "app/remote_command.h"

#include <string_view>
#include <utility>

#include "base/names.h"

namespace tizmo {

OrderInbox::OrderInbox(ui::AppContext& app, command::Ordenar ordenar)
    : ordenar_(std::move(ordenar)),
      window_(
          app, names::kTitle,
          [this](UINT msg, WPARAM, LPARAM lparam) -> std::optional<LRESULT> {
            if (msg != WM_COPYDATA) return std::nullopt;
            // The system copies the data in for this message only, and never hands a null
            // pointer.
            const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lparam);
            const std::optional<command::Orden> orden =
                command::Decodificar(data.dwData, data.lpData, data.cbData);
            if (!orden) return FALSE;
            ordenar_(*orden);
            return TRUE;
          },
          names::kOrdersClass) {}

StartLock::StartLock(std::chrono::milliseconds patience)
    : mutex_(::CreateMutexW(nullptr, FALSE, names::kStartMutex)) {
  if (!mutex_) return;
  const DWORD waited = ::WaitForSingleObject(mutex_.get(), static_cast<DWORD>(patience.count()));
  // Abandoned: a start that held it died on the way; the lock is this one's now.
  held_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
}

StartLock::~StartLock() {
  Release();
}

void StartLock::Release() {
  if (held_) ::ReleaseMutex(mutex_.get());
  held_ = false;
}

std::vector<HWND> RunningInstances() {
  std::vector<HWND> windows;
  HWND found = nullptr;
  while ((found = ::FindWindowExW(HWND_MESSAGE, found, names::kOrdersClass, nullptr))) {
    windows.push_back(found);
  }
  return windows;
}

bool SendOrder(HWND inbox, const command::Orden& orden) {
  std::vector<unsigned char> mensaje = command::Codificar(orden);
  COPYDATASTRUCT data{.dwData = command::kMarca,
                      .cbData = static_cast<DWORD>(mensaje.size()),
                      .lpData = mensaje.data()};
  DWORD_PTR taken = FALSE;
  return ::SendMessageTimeoutW(inbox, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, 5000, &taken) &&
         taken == TRUE;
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
