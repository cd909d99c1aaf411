// Owners of the handles that only tests and benchmarks hold (files, hooks, windows of their own,
// regions), on the program's owner template; the kernel handle's owner is the program's own.
#pragma once

#include <windows.h>

#include "base/handle.h"

namespace tizmo_test {

// Kernel handles whose failure value is INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
  using pointer = HANDLE;
  static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(pointer h) noexcept { ::CloseHandle(h); }
};

struct FindHandleTraits {
  using pointer = HANDLE;
  static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(pointer h) noexcept { ::FindClose(h); }
};

struct HookTraits {
  using pointer = HHOOK;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::UnhookWindowsHookEx(h); }
};

struct WindowTraits {
  using pointer = HWND;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::DestroyWindow(h); }
};

using base::UniqueHandle;                           // CreateProcessW, CreateEventW
using UniqueFile = base::Unique<FileHandleTraits>;  // CreateFileW, CreateToolhelp32Snapshot
using UniqueFind = base::Unique<FindHandleTraits>;  // FindFirstFileW
using UniqueHook = base::Unique<HookTraits>;        // SetWindowsHookExW
using UniqueWindow = base::Unique<WindowTraits>;
using UniqueRegion = base::Unique<base::GdiObjectTraits<HRGN>>;

}  // namespace tizmo_test
