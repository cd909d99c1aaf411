// Owners of the handles that only tests and benchmarks hold (find handles, hooks, windows of their
// own, regions), on the program's owner template; the kernel handle's and the file's owners are
// the program's own.
#pragma once

#include <windows.h>

#include "base/handle.h"

namespace tizmo_test {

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

using base::UniqueFile;                             // CreateFileW, CreateToolhelp32Snapshot
using base::UniqueHandle;                           // CreateProcessW, CreateEventW
using UniqueFind = base::Unique<FindHandleTraits>;  // FindFirstFileW
using UniqueHook = base::Unique<HookTraits>;        // SetWindowsHookExW
using UniqueWindow = base::Unique<WindowTraits>;
using UniqueRegion = base::Unique<base::GdiObjectTraits<HRGN>>;

}  // namespace tizmo_test
