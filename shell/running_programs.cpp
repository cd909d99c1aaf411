#include "shell/running_programs.h"

#include <windows.h>

#include <dwmapi.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "base/handle.h"
#include "base/system_dlls.h"
#include "base/system_function.h"

namespace shell {
namespace {

// What a look at the windows asks the system, with what it needs loaded for that look alone.
class Look {
 public:
  // dwmapi is loaded only here: nothing else in the program needs it.
  Look() : dwm_(base::LoadSystemDll(L"dwmapi.dll")) {
    if (dwm_) {
      getAttribute_ = base::SystemFunction<decltype(&::DwmGetWindowAttribute)>(
          L"dwmapi.dll", "DwmGetWindowAttribute");
    }
  }

  // A window of its own: what the taskbar gives a button.
  bool OfItsOwn(HWND hwnd) const {
    if (!::IsWindowVisible(hwnd)) return false;
    const LONG_PTR ex = ::GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    if (!(ex & WS_EX_APPWINDOW) && ((ex & WS_EX_TOOLWINDOW) || ::GetWindow(hwnd, GW_OWNER))) {
      return false;
    }
    return !Cloaked(hwnd);
  }

  // The file name of the process's image, or empty when the process cannot be asked.
  const std::wstring& ImageName(DWORD pid) {
    auto [known, added] = names_.try_emplace(pid);
    if (!added) return known->second;
    base::UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return known->second;
    path_.resize(32768);  // the longest path the system has
    DWORD size = static_cast<DWORD>(path_.size());
    if (!::QueryFullProcessImageNameW(process.get(), 0, path_.data(), &size)) {
      return known->second;
    }
    const std::wstring_view path(path_.data(), size);
    known->second = path.substr(path.find_last_of(L"\\/") + 1);
    return known->second;
  }

 private:
  // Shown but cloaked: a store app's frame while the app is suspended, a window on another of the
  // user's virtual desktops. Before Windows 8 no window is.
  bool Cloaked(HWND hwnd) const {
    DWORD cloaked = 0;
    return getAttribute_ &&
           SUCCEEDED(getAttribute_(hwnd, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0;
  }

  base::UniqueModule dwm_;
  decltype(&::DwmGetWindowAttribute) getAttribute_ = nullptr;
  std::unordered_map<DWORD, std::wstring> names_;
  std::vector<wchar_t> path_;
};

// The top-level windows, frontmost first.
std::vector<HWND> TopLevelWindows() {
  struct Found {
    std::vector<HWND> windows;
    std::exception_ptr failure;
  } found;
  ::EnumWindows(
      [](HWND hwnd, LPARAM param) -> BOOL {
        auto& f = *reinterpret_cast<Found*>(param);
        // Nothing may be thrown through the system's frames.
        try {
          f.windows.push_back(hwnd);
          return TRUE;
        } catch (...) {
          f.failure = std::current_exception();
          return FALSE;
        }
      },
      reinterpret_cast<LPARAM>(&found));
  if (found.failure) std::rethrow_exception(found.failure);
  return std::move(found.windows);
}

// The name as the system's file names compare: without regard to case.
std::wstring Folded(const std::wstring& name) {
  std::wstring folded = name;
  ::CharUpperBuffW(folded.data(), static_cast<DWORD>(folded.size()));
  return folded;
}

}  // namespace

std::vector<RunningProgram> RunningPrograms() {
  Look look;
  const DWORD self = ::GetCurrentProcessId();
  std::vector<RunningProgram> programs;
  // Ourselves, in this process and in any other instance.
  std::unordered_set<std::wstring> seen{Folded(look.ImageName(self))};
  wchar_t title[512];
  for (HWND hwnd : TopLevelWindows()) {
    if (!look.OfItsOwn(hwnd)) continue;
    DWORD pid = 0;
    if (!::GetWindowThreadProcessId(hwnd, &pid) || pid == self) continue;
    // Another process's window text is read without a message to it: a program that hangs does
    // not hang the look.
    const int length = ::GetWindowTextW(hwnd, title, static_cast<int>(std::size(title)));
    if (length <= 0) continue;
    const std::wstring& name = look.ImageName(pid);
    // The frontmost window of a program names it.
    if (name.empty() || !seen.insert(Folded(name)).second) continue;
    programs.push_back({name, std::wstring(title, static_cast<size_t>(length))});
  }
  std::sort(programs.begin(), programs.end(), [](const RunningProgram& a, const RunningProgram& b) {
    return ::CompareStringEx(LOCALE_NAME_USER_DEFAULT, NORM_IGNORECASE, a.nombre.c_str(),
                             static_cast<int>(a.nombre.size()), b.nombre.c_str(),
                             static_cast<int>(b.nombre.size()), nullptr, nullptr,
                             0) == CSTR_LESS_THAN;
  });
  return programs;
}

}  // namespace shell
