// The installer's own actions, in a DLL that the .msi carries (Windows Installer runs it as the
// installing user). The WiX compiler we use has no element for closing a program or for removing
// a single registry value at uninstall, so these do it:
//  - CloseRunningProgram: before any file is replaced or removed, asks each running copy of the
//    installed program to close, as its close box does, and stops the installation with a message
//    if one is still running after a few seconds; a program is never left without its files.
//  - RemoveUserSettings: at uninstall, removes the start-at-sign-in value when it starts the
//    installed program, and the remembered schedule, both of which the program writes for the user.
//    Not when a newer version replaces this one: Windows Installer says so with
//    UPGRADINGPRODUCTCODE (the action's condition), Wine's does not, so the newer package also
//    marks its replacing of the old one (MarkUpgrade ... ClearUpgradeMark) and this action reads
//    the mark.
#include <windows.h>

#include <msi.h>
#include <msiquery.h>

#include <string>
#include <vector>

#include "base/names.h"
#include "base/run_value.h"

namespace {

using names::kProgramFile;
using names::kRunKey;
using names::kRunValue;
using names::kSettingsKey;
using names::kUpgradeMarkKey;
// Long enough for a program that is busy for a moment, short enough that a user waiting on the
// installer is told soon.
constexpr DWORD kCloseTimeoutMs = 10000;

std::wstring Property(MSIHANDLE install, const wchar_t* name) {
  DWORD size = 0;
  wchar_t empty[1] = L"";
  if (MsiGetPropertyW(install, name, empty, &size) != ERROR_MORE_DATA) return {};
  std::wstring value(size + 1, L'\0');
  size = static_cast<DWORD>(value.size());
  if (MsiGetPropertyW(install, name, value.data(), &size) != ERROR_SUCCESS) return {};
  value.resize(size);
  return value;
}

void Log(MSIHANDLE install, const std::wstring& text) {
  PMSIHANDLE record = MsiCreateRecord(0);
  MsiRecordSetStringW(record, 0, text.c_str());
  MsiProcessMessage(install, INSTALLMESSAGE_INFO, record);
}

std::wstring ProgramPath(const std::wstring& folder) {
  if (folder.empty()) return {};
  std::wstring path = folder;
  if (path.back() != L'\\') path += L'\\';
  return path + kProgramFile;
}

struct Search {
  std::wstring program;
  std::vector<HANDLE> processes;
  std::vector<DWORD> ids;
};

BOOL CALLBACK CloseIfOurs(HWND hwnd, LPARAM param) {
  auto& search = *reinterpret_cast<Search*>(param);
  wchar_t text[64];
  if (!GetClassNameW(hwnd, text, 64) || lstrcmpW(text, names::kFormClass) != 0) return TRUE;
  if (GetWindowTextW(hwnd, text, 64) == 0 || lstrcmpW(text, names::kTitle) != 0) return TRUE;
  DWORD pid = 0;
  GetWindowThreadProcessId(hwnd, &pid);
  HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid);
  if (!process) return TRUE;
  wchar_t image[MAX_PATH * 2];
  DWORD size = MAX_PATH * 2;
  if (!QueryFullProcessImageNameW(process, 0, image, &size) ||
      !base::SamePath(std::wstring_view(image, size), search.program)) {
    CloseHandle(process);
    return TRUE;
  }
  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  search.processes.push_back(process);
  search.ids.push_back(pid);
  return TRUE;
}

}  // namespace

extern "C" __declspec(dllexport) UINT __stdcall CloseRunningProgram(MSIHANDLE install) {
  Search search;
  search.program = ProgramPath(Property(install, L"INSTALLDIR"));
  if (search.program.empty()) return ERROR_SUCCESS;
  EnumWindows(&CloseIfOurs, reinterpret_cast<LPARAM>(&search));
  bool stillRunning = false;
  const DWORD deadline = GetTickCount() + kCloseTimeoutMs;
  for (size_t i = 0; i < search.processes.size(); ++i) {
    const DWORD now = GetTickCount();
    const DWORD left = static_cast<LONG>(deadline - now) > 0 ? deadline - now : 0;
    const bool closed = WaitForSingleObject(search.processes[i], left) == WAIT_OBJECT_0;
    if (!closed) stillRunning = true;
    Log(install, L"Tizmo Vorneo (process " + std::to_wstring(search.ids[i]) + L"): " +
                     (closed ? L"closed" : L"still running"));
    CloseHandle(search.processes[i]);
  }
  if (!stillRunning) return ERROR_SUCCESS;
  // Shown in a message box with the installer's window, written to the log in a silent one.
  PMSIHANDLE record = MsiCreateRecord(0);
  MsiRecordSetStringW(record, 0,
                      L"Tizmo Vorneo sigue abierto y no se ha podido cerrar. Ciérrelo y vuelva a "
                      L"intentarlo.");
  MsiProcessMessage(install, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_OK), record);
  return ERROR_INSTALL_FAILURE;
}

// Immediate, right before the older version is removed.
extern "C" __declspec(dllexport) UINT __stdcall MarkUpgrade(MSIHANDLE) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_CURRENT_USER, kUpgradeMarkKey, 0, nullptr, REG_OPTION_VOLATILE,
                      KEY_WRITE, nullptr, &key, nullptr) == ERROR_SUCCESS) {
    RegCloseKey(key);
  }
  return ERROR_SUCCESS;
}

// Immediate, right after the older version is removed.
extern "C" __declspec(dllexport) UINT __stdcall ClearUpgradeMark(MSIHANDLE) {
  RegDeleteKeyW(HKEY_CURRENT_USER, kUpgradeMarkKey);
  return ERROR_SUCCESS;
}

// Deferred: the installed program's folder comes in CustomActionData.
extern "C" __declspec(dllexport) UINT __stdcall RemoveUserSettings(MSIHANDLE install) {
  HKEY mark = nullptr;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kUpgradeMarkKey, 0, KEY_READ, &mark) == ERROR_SUCCESS) {
    RegCloseKey(mark);
    Log(install, L"A newer version replaces this one: start at sign-in and the schedule stay");
    return ERROR_SUCCESS;
  }
  const std::wstring program = ProgramPath(Property(install, L"CustomActionData"));
  HKEY run = nullptr;
  bool otherCopyStarts = false;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &run) ==
      ERROR_SUCCESS) {
    wchar_t command[2048];
    DWORD size = sizeof command - sizeof(wchar_t);
    DWORD type = 0;
    if (RegQueryValueExW(run, kRunValue, nullptr, &type, reinterpret_cast<BYTE*>(command), &size) ==
            ERROR_SUCCESS &&
        (type == REG_SZ || type == REG_EXPAND_SZ)) {
      command[size / sizeof(wchar_t)] = L'\0';
      if (!program.empty() && base::StartsProgram(command, program)) {
        RegDeleteValueW(run, kRunValue);
        Log(install, L"Removed the start-at-sign-in value");
      } else {
        // Another copy (the zip's, say) starts at sign-in and still uses the schedule.
        otherCopyStarts = true;
      }
    }
    RegCloseKey(run);
  }
  if (!otherCopyStarts) {
    const LSTATUS status = RegDeleteTreeW(HKEY_CURRENT_USER, kSettingsKey);
    if (status == ERROR_SUCCESS) Log(install, L"Removed the remembered schedule");
  } else {
    Log(install, L"Another copy starts at sign-in: the remembered schedule stays");
  }
  // Nothing here may stop the uninstallation: what is left is logged.
  return ERROR_SUCCESS;
}
