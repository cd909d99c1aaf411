#include "app/remote_command.h"

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <string_view>
#include <utility>

#include "base/ids.h"
#include "base/names.h"

namespace tizmo {

namespace {

// The answers to ids::kStateQueryMessage; 0 is what a window that does not know it answers.
constexpr LRESULT kAnswerInactive = 1;
constexpr LRESULT kAnswerActive = 2;
// How long a question or an order waits for an instance that is busy but not hung.
constexpr UINT kAnswerTimeoutMs = 5000;

}  // namespace

OrderInbox::OrderInbox(ui::AppContext& app, command::Ordenar ordenar,
                       std::function<InstanceState()> state)
    : ordenar_(std::move(ordenar)),
      state_(std::move(state)),
      window_(
          app, names::kTitle,
          [this](UINT msg, WPARAM wparam, LPARAM lparam) -> std::optional<LRESULT> {
            switch (msg) {
              case WM_COPYDATA: {
                // The system copies the data in for this message only, and never hands a null
                // pointer.
                const auto& data = *reinterpret_cast<const COPYDATASTRUCT*>(lparam);
                const std::optional<command::Orden> orden =
                    command::Decodificar(data.dwData, data.lpData, data.cbData);
                if (!orden) return FALSE;
                ordenar_(*orden);
                return TRUE;
              }
              case ids::kStateQueryMessage:
                return state_().active ? kAnswerActive : kAnswerInactive;
              // The state's text is this window's text to other processes: the system carries
              // WM_GETTEXT's buffer across, as it carries no message of the program's own.
              case WM_GETTEXT: {
                if (wparam == 0) return 0;
                const std::wstring text = state_().text;
                const std::size_t n = std::min<std::size_t>(text.size(), wparam - 1);
                auto* buffer = reinterpret_cast<wchar_t*>(lparam);
                text.copy(buffer, n);
                buffer[n] = L'\0';
                return static_cast<LRESULT>(n);
              }
              case WM_GETTEXTLENGTH:
                return static_cast<LRESULT>(state_().text.size());
              default:
                return std::nullopt;
            }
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
                               SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &taken) &&
         taken == TRUE;
}

// Two questions, one right after the other: a change between them (an end the state's look reaches
// in that very moment) gives a text a moment newer than the answer before it.
std::optional<InstanceState> AskState(HWND inbox) {
  DWORD_PTR answer = 0;
  if (!::SendMessageTimeoutW(inbox, ids::kStateQueryMessage, 0, 0, SMTO_ABORTIFHUNG,
                             kAnswerTimeoutMs, &answer) ||
      (answer != kAnswerActive && answer != kAnswerInactive)) {
    return std::nullopt;
  }
  // The caption's longest text names a program's file of at most MAX_PATH characters.
  wchar_t text[2 * MAX_PATH] = L"";
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(inbox, WM_GETTEXT, std::size(text), reinterpret_cast<LPARAM>(text),
                             SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &length) ||
      length >= std::size(text)) {
    return std::nullopt;
  }
  return InstanceState{.active = answer == kAnswerActive, .text = std::wstring(text, length)};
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
