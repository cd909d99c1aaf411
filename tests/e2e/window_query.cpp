/*
 * Reads captions, classes and rectangles from window handles, and gathers handles into lists. Both
 * enumerations pass a pointer to a local through LPARAM; the callback fills that local before the
 * enumerating call returns, so nothing outlives the function. The searches compare what TextOf
 * returns, which is at most 255 characters, so a longer caption never matches in full. Failed
 * reads are not reported: a text comes back empty and a rectangle all zeros.
 */
#include "window_query.h"

#include <iterator>

namespace e2e {

std::wstring TextOf(HWND hwnd) {
  wchar_t text[256] = L"";
  ::GetWindowTextW(hwnd, text, static_cast<int>(std::size(text)));
  return text;
}

std::string Narrow(const std::wstring& text) {
  std::string out;
  // The first call only measures. Because the length is passed explicitly, n counts no terminator:
  // "sáb" is 3 wide characters and 4 bytes. Empty text gives 0 and an empty result.
  const int n = ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                      nullptr, 0, nullptr, nullptr);
  out.resize(static_cast<size_t>(n));
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), out.data(), n,
                        nullptr, nullptr);
  return out;
}

std::wstring ClassOf(HWND hwnd) {
  wchar_t name[256] = L"";
  ::GetClassNameW(hwnd, name, static_cast<int>(std::size(name)));
  return name;
}

bool IsClass(HWND hwnd, std::wstring_view cls) {
  const std::wstring name = ClassOf(hwnd);
  return ::CompareStringOrdinal(name.data(), static_cast<int>(name.size()), cls.data(),
                                static_cast<int>(cls.size()), TRUE) == CSTR_EQUAL;
}

namespace {

// Top-level windows of a process that pass `keep`.
template <typename Keep>
std::vector<HWND> TopLevelWindowsWhere(DWORD pid, const Keep& keep) {
  struct Search {
    DWORD pid;
    const Keep& keep;
    std::vector<HWND> found;
  } search{pid, keep, {}};
  ::EnumWindows(
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        auto& s = *reinterpret_cast<Search*>(lparam);
        // Stays 0 if the window has gone by now, so it matches no ordinary process.
        DWORD owner_pid = 0;
        ::GetWindowThreadProcessId(hwnd, &owner_pid);
        if (owner_pid == s.pid && s.keep(hwnd)) s.found.push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

}  // namespace

std::vector<HWND> TopLevelWindows(DWORD pid, std::wstring_view caption, bool visibleOnly) {
  return TopLevelWindowsWhere(pid, [&](HWND hwnd) {
    return (!visibleOnly || ::IsWindowVisible(hwnd)) && TextOf(hwnd) == caption;
  });
}

std::vector<HWND> AllTopLevelWindows(DWORD pid) {
  return TopLevelWindowsWhere(pid, [](HWND) { return true; });
}

std::vector<HWND> Descendants(HWND root) {
  std::vector<HWND> found;
  ::EnumChildWindows(
      root,
      [](HWND hwnd, LPARAM lparam) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(lparam)->push_back(hwnd);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

HWND FindDescendant(HWND root, std::wstring_view cls, std::wstring_view text) {
  for (HWND hwnd : Descendants(root)) {
    // An empty class matches any window, but an empty text matches only windows whose text is
    // empty.
    if ((cls.empty() || IsClass(hwnd, cls)) && TextOf(hwnd) == text) return hwnd;
  }
  return nullptr;
}

SIZE ClientSize(HWND hwnd) {
  RECT rc{};
  ::GetClientRect(hwnd, &rc);
  return {rc.right - rc.left, rc.bottom - rc.top};
}

RECT WindowRect(HWND hwnd) {
  RECT rc{};
  ::GetWindowRect(hwnd, &rc);
  return rc;
}

// Treats the RECT as two adjacent points, its corners. The parameter is a copy, so the caller's
// rectangle is unchanged.
RECT ClientToScreenRect(HWND hwnd, RECT client) {
  ::MapWindowPoints(hwnd, HWND_DESKTOP, reinterpret_cast<POINT*>(&client), 2);
  return client;
}

POINT CentreOf(const RECT& rect) {
  return {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
}

}  // namespace e2e
