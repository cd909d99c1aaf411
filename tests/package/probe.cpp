// Looks at an installed Tizmo Vorneo from inside Windows (Wine), for tests/package/run:
//   probe window PROGRAM    starts PROGRAM, waits for its window "Tizmo Vorneo", closes it
//   probe start PROGRAM     starts PROGRAM, waits for its window and leaves it running
//   probe running PROGRAM   exit status 0 if a process of that .exe runs, 1 if none
//   probe suspend PROGRAM   suspends every thread of the processes of that .exe, so that they
//                           answer no message (a hung program); they stay suspended
//   probe resume PROGRAM    resumes them
//   probe shortcut LINK     prints the shortcut's target and its icon's file, one per line
//   probe version FILE      prints the file version of its version resource (a.b.c.d)
//   probe products CODE     prints "ProductCode version icon" of each installed product of
//                           that upgrade code, one per line
// Exit status 0 on success; otherwise 1 with the reason on stderr.
#include <windows.h>
#include <msi.h>
#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr DWORD kStartTimeoutMs = 20000;  // a first start in a fresh Wine prefix is slow
constexpr DWORD kExitTimeoutMs = 10000;

int Fail(const char* what, DWORD error = 0) {
  if (error) {
    std::fprintf(stderr, "probe: %s (error %lu)\n", what, error);
  } else {
    std::fprintf(stderr, "probe: %s\n", what);
  }
  return 1;
}

void Print(const std::wstring& text) { std::printf("%ls\n", text.c_str()); }

struct Found {
  DWORD pid;
  HWND window = nullptr;
};

BOOL CALLBACK FindMainWindow(HWND hwnd, LPARAM param) {
  auto& found = *reinterpret_cast<Found*>(param);
  DWORD pid = 0;
  ::GetWindowThreadProcessId(hwnd, &pid);
  wchar_t text[64];
  if (pid == found.pid && ::IsWindowVisible(hwnd) && ::GetWindowTextW(hwnd, text, 64) &&
      ::lstrcmpW(text, L"Tizmo Vorneo") == 0) {
    found.window = hwnd;
    return FALSE;
  }
  return TRUE;
}

// Starts the program as Explorer would and waits until its main window is visible.
bool Start(const wchar_t* program, PROCESS_INFORMATION& info, HWND& window) {
  // A program that has to start Wine's desktop process itself goes idle while it waits for that
  // process, before its own window exists: the desktop is made here first.
  ::GetDesktopWindow();
  std::wstring command = L"\"" + std::wstring(program) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  if (!::CreateProcessW(program, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info)) {
    Fail("CreateProcess failed", ::GetLastError());
    return false;
  }
  if (::WaitForInputIdle(info.hProcess, kStartTimeoutMs) != 0) {
    Fail("the program did not become idle");
    return false;
  }
  Found found{info.dwProcessId};
  const DWORD start = ::GetTickCount();
  // The window is up once the program idles; the loop only absorbs the moment it takes to show.
  while (!found.window && ::GetTickCount() - start < kStartTimeoutMs) {
    ::EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&found));
    if (!found.window) ::Sleep(100);
  }
  if (!found.window) {
    Fail("no visible window \"Tizmo Vorneo\" of the program");
    return false;
  }
  window = found.window;
  return true;
}

int Window(const wchar_t* program) {
  PROCESS_INFORMATION info{};
  HWND window = nullptr;
  if (!Start(program, info, window)) {
    if (info.hProcess) ::TerminateProcess(info.hProcess, 1);
    return 1;
  }
  RECT rect{};
  ::GetClientRect(window, &rect);
  std::printf("window %ldx%ld\n", rect.right, rect.bottom);
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  if (::WaitForSingleObject(info.hProcess, kExitTimeoutMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(info.hProcess, 1);
    return Fail("the program did not end after its window was closed");
  }
  return 0;
}

int StartAndLeave(const wchar_t* program) {
  PROCESS_INFORMATION info{};
  HWND window = nullptr;
  if (!Start(program, info, window)) {
    if (info.hProcess) ::TerminateProcess(info.hProcess, 1);
    return 1;
  }
  std::printf("pid %lu\n", info.dwProcessId);
  return 0;
}

// The ids of the processes running that .exe.
std::vector<DWORD> ProcessesOf(const wchar_t* program) {
  std::vector<DWORD> ids;
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return ids;
  PROCESSENTRY32W entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = ::Process32FirstW(snapshot, &entry); more;
       more = ::Process32NextW(snapshot, &entry)) {
    HANDLE process =
        ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, entry.th32ProcessID);
    if (!process) continue;
    wchar_t image[MAX_PATH * 2];
    DWORD size = MAX_PATH * 2;
    if (::QueryFullProcessImageNameW(process, 0, image, &size) &&
        ::CompareStringOrdinal(image, static_cast<int>(size), program, -1, TRUE) == CSTR_EQUAL) {
      ids.push_back(entry.th32ProcessID);
    }
    ::CloseHandle(process);
  }
  ::CloseHandle(snapshot);
  return ids;
}

int Running(const wchar_t* program) {
  const std::vector<DWORD> ids = ProcessesOf(program);
  for (DWORD id : ids) std::printf("running: pid %lu\n", id);
  return ids.empty() ? 1 : 0;
}

int SuspendOrResume(const wchar_t* program, bool suspend) {
  const std::vector<DWORD> ids = ProcessesOf(program);
  if (ids.empty()) return Fail("the program is not running");
  HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
  if (snapshot == INVALID_HANDLE_VALUE) return Fail("no thread snapshot", ::GetLastError());
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  int threads = 0;
  for (BOOL more = ::Thread32First(snapshot, &entry); more; more = ::Thread32Next(snapshot, &entry)) {
    bool ours = false;
    for (DWORD id : ids) ours = ours || entry.th32OwnerProcessID == id;
    if (!ours) continue;
    HANDLE thread = ::OpenThread(THREAD_SUSPEND_RESUME, FALSE, entry.th32ThreadID);
    if (!thread) continue;
    if ((suspend ? ::SuspendThread(thread) : ::ResumeThread(thread)) != static_cast<DWORD>(-1)) {
      ++threads;
    }
    ::CloseHandle(thread);
  }
  ::CloseHandle(snapshot);
  if (threads == 0) return Fail("no thread of the program could be reached");
  std::printf("%s %d threads\n", suspend ? "suspended" : "resumed", threads);
  return 0;
}

int Shortcut(const wchar_t* link) {
  if (FAILED(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) return Fail("COM");
  IShellLinkW* shell_link = nullptr;
  if (FAILED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                __uuidof(IShellLinkW), reinterpret_cast<void**>(&shell_link)))) {
    return Fail("no ShellLink object");
  }
  IPersistFile* file = nullptr;
  int status = 1;
  if (SUCCEEDED(shell_link->QueryInterface(__uuidof(IPersistFile),
                                           reinterpret_cast<void**>(&file)))) {
    wchar_t target[MAX_PATH * 2] = L"";
    wchar_t icon[MAX_PATH * 2] = L"";
    int icon_index = 0;
    if (FAILED(file->Load(link, STGM_READ))) {
      Fail("cannot load the shortcut");
    } else if (shell_link->GetPath(target, MAX_PATH * 2, nullptr, SLGP_RAWPATH) != S_OK) {
      Fail("the shortcut has no target path");
    } else {
      shell_link->GetIconLocation(icon, MAX_PATH * 2, &icon_index);
      Print(target);
      Print(icon);
      status = 0;
    }
    file->Release();
  }
  shell_link->Release();
  ::CoUninitialize();
  return status;
}

int Version(const wchar_t* path) {
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeW(path, &ignored);
  if (size == 0) return Fail("no version resource", ::GetLastError());
  std::vector<BYTE> data(size);
  VS_FIXEDFILEINFO* info = nullptr;
  UINT length = 0;
  if (!::GetFileVersionInfoW(path, 0, size, data.data()) ||
      !::VerQueryValueW(data.data(), L"\\", reinterpret_cast<void**>(&info), &length) || !info) {
    return Fail("unreadable version resource");
  }
  std::printf("%u.%u.%u.%u\n", HIWORD(info->dwFileVersionMS), LOWORD(info->dwFileVersionMS),
              HIWORD(info->dwFileVersionLS), LOWORD(info->dwFileVersionLS));
  return 0;
}

int Products(const wchar_t* upgrade_code) {
  wchar_t product[39];
  for (DWORD i = 0; ::MsiEnumRelatedProductsW(upgrade_code, 0, i, product) == ERROR_SUCCESS; ++i) {
    wchar_t version[64] = L"";
    DWORD size = 64;
    ::MsiGetProductInfoW(product, INSTALLPROPERTY_VERSIONSTRING, version, &size);
    // The icon that Apps shows for the entry (ARPPRODUCTICON, extracted at install).
    wchar_t icon[MAX_PATH * 2] = L"";
    size = MAX_PATH * 2;
    ::MsiGetProductInfoW(product, INSTALLPROPERTY_PRODUCTICON, icon, &size);
    std::printf("%ls %ls %ls\n", product, version, icon);
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) return Fail("usage: probe window|start|running|suspend|resume|shortcut|version|products ARG");
  const std::wstring command = argv[1];
  if (command == L"window") return Window(argv[2]);
  if (command == L"start") return StartAndLeave(argv[2]);
  if (command == L"running") return Running(argv[2]);
  if (command == L"suspend") return SuspendOrResume(argv[2], true);
  if (command == L"resume") return SuspendOrResume(argv[2], false);
  if (command == L"shortcut") return Shortcut(argv[2]);
  if (command == L"version") return Version(argv[2]);
  if (command == L"products") return Products(argv[2]);
  return Fail("unknown command");
}
