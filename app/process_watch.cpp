#include "app/process_watch.h"

#include <tlhelp32.h>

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

namespace {

// As often as a watched program that does not run is looked for: a program started is noticed
// within this, and a look costs a snapshot of the processes.
constexpr UINT kLookInterval = 5000;  // ms

bool MismoNombre(const std::wstring& a, const wchar_t* b) {
  return ::CompareStringOrdinal(a.c_str(), -1, b, -1, TRUE) == CSTR_EQUAL;
}

}  // namespace

std::vector<ProcesoEncontrado> BuscarProgramas(const std::vector<std::wstring>& nombres) {
  std::vector<ProcesoEncontrado> found(nombres.size());
  if (nombres.empty()) return {};
  const base::UniqueHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  // No snapshot: nothing found this time; the next look tries again.
  if (!snapshot || snapshot.get() == INVALID_HANDLE_VALUE) return {};
  DWORD session = 0;
  const bool sessionKnown = ::ProcessIdToSessionId(::GetCurrentProcessId(), &session);
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    if (entry.th32ProcessID == ::GetCurrentProcessId()) continue;
    for (std::size_t i = 0; i < nombres.size(); ++i) {
      if (found[i].pid != 0 || !MismoNombre(nombres[i], entry.szExeFile)) continue;
      DWORD itsSession = 0;
      if (sessionKnown &&
          (!::ProcessIdToSessionId(entry.th32ProcessID, &itsSession) || itsSession != session)) {
        continue;
      }
      found[i] = {.pid = entry.th32ProcessID, .nombre = entry.szExeFile};
    }
  }
  std::erase_if(found, [](const ProcesoEncontrado& p) { return p.pid == 0; });
  return found;
}

ProgramsWatch::ProgramsWatch(HWND window, UINT endedMessage, UINT_PTR timer, WPARAM& cookies)
    : window_(window), endedMessage_(endedMessage), timer_(timer), cookies_(cookies) {}

ProgramsWatch::~ProgramsWatch() {
  if (mirando_) ::KillTimer(window_, timer_);
}

std::vector<std::wstring> ProgramsWatch::Watch(std::vector<std::wstring> nombres) {
  nombres_ = std::move(nombres);
  Look();
  return enMarcha_;
}

std::optional<std::vector<std::wstring>> ProgramsWatch::Look() {
  esperas_.clear();
  std::vector<std::wstring> enMarcha;
  bool todosEsperados = true;
  for (ProcesoEncontrado& p : BuscarProgramas(nombres_)) {
    enMarcha.push_back(std::move(p.nombre));
    base::UniqueHandle proceso(::OpenProcess(SYNCHRONIZE, FALSE, p.pid));
    try {
      if (proceso && ::WaitForSingleObject(proceso.get(), 0) == WAIT_TIMEOUT) {
        esperas_.push_back(
            std::make_unique<ProcessWatch>(std::move(proceso), window_, endedMessage_, ++cookies_));
        continue;
      }
    } catch (const base::Error&) {
      // No wait from the system: the timer looks instead.
    }
    // Out of reach, or ended since the snapshot: the next look tells.
    todosEsperados = false;
  }
  const bool mirar = !nombres_.empty() && (enMarcha.empty() || !todosEsperados);
  if (mirar && !mirando_) {
    base::Check(::SetTimer(window_, timer_, kLookInterval, nullptr), "SetTimer");
  } else if (!mirar && mirando_) {
    ::KillTimer(window_, timer_);
  }
  mirando_ = mirar;
  if (enMarcha == enMarcha_) return std::nullopt;
  enMarcha_ = std::move(enMarcha);
  return enMarcha_;
}

bool ProgramsWatch::Owns(WPARAM cookie) const noexcept {
  for (const auto& espera : esperas_) {
    if (espera->Cookie() == cookie) return true;
  }
  return false;
}

}  // namespace tizmo
