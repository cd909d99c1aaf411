// Move-only owners for the handles the program holds (registry keys, modules, menus, icons, GDI
// objects and DCs, files), and scope guards for SelectObject and paint/window DCs. Copying is
// deleted so nothing is freed twice. The one set of owners for the program; the kinds only tests
// and benchmarks hold are in tests/support/handle.h, on the same template.
#pragma once

#include <windows.h>

#include <utility>

namespace base {

// Owns one handle. `Traits` names the handle type (`pointer`), its empty value (`Invalid()`) and
// how to free it (`Close`).
template <class Traits>
class Unique {
 public:
  using pointer = typename Traits::pointer;

  Unique() noexcept = default;
  explicit Unique(pointer h) noexcept : h_(h) {}
  Unique(Unique&& other) noexcept : h_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  ~Unique() { reset(); }

  pointer get() const noexcept { return h_; }
  explicit operator bool() const noexcept { return h_ != Traits::Invalid(); }
  // Gives the handle up without freeing it.
  pointer release() noexcept { return std::exchange(h_, Traits::Invalid()); }
  // Frees the handle held (if any) and takes `h`.
  void reset(pointer h = Traits::Invalid()) noexcept {
    pointer old = std::exchange(h_, h);
    if (old != Traits::Invalid()) Traits::Close(old);
  }
  // For APIs that return a handle through an out-parameter: frees the current one first.
  pointer* put() noexcept {
    reset();
    return &h_;
  }

 private:
  pointer h_ = Traits::Invalid();
};

template <class T>
struct GdiObjectTraits {
  using pointer = T;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::DeleteObject(h); }
};

struct MemoryDcTraits {
  using pointer = HDC;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::DeleteDC(h); }
};

struct IconTraits {
  using pointer = HICON;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::DestroyIcon(h); }
};

struct MenuTraits {
  using pointer = HMENU;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::DestroyMenu(h); }
};

struct ModuleTraits {
  using pointer = HMODULE;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::FreeLibrary(h); }
};

struct RegKeyTraits {
  using pointer = HKEY;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::RegCloseKey(h); }
};

struct KernelHandleTraits {
  using pointer = HANDLE;
  static constexpr pointer Invalid() noexcept { return nullptr; }
  static void Close(pointer h) noexcept { ::CloseHandle(h); }
};

// Kernel handles whose failure value is INVALID_HANDLE_VALUE, not null.
struct FileHandleTraits {
  using pointer = HANDLE;
  static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  static void Close(pointer h) noexcept { ::CloseHandle(h); }
};

using UniqueFont = Unique<GdiObjectTraits<HFONT>>;
using UniqueBitmap = Unique<GdiObjectTraits<HBITMAP>>;
using UniqueMemoryDc = Unique<MemoryDcTraits>;  // from CreateCompatibleDC
using UniqueIcon = Unique<IconTraits>;
using UniqueMenu = Unique<MenuTraits>;            // CreatePopupMenu
using UniqueRegKey = Unique<RegKeyTraits>;        // RegOpenKeyExW, RegCreateKeyExW
using UniqueModule = Unique<ModuleTraits>;        // LoadLibraryExW
using UniqueHandle = Unique<KernelHandleTraits>;  // kernel objects whose failure value is null
using UniqueFile = Unique<FileHandleTraits>;      // CreateFileW, CreateToolhelp32Snapshot

// GetDC/ReleaseDC: remembers the window it must give the DC back to.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) noexcept : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const noexcept { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// BeginPaint/EndPaint.
class PaintDc {
 public:
  explicit PaintDc(HWND hwnd) noexcept : hwnd_(hwnd) { ::BeginPaint(hwnd_, &ps_); }
  ~PaintDc() { ::EndPaint(hwnd_, &ps_); }
  PaintDc(const PaintDc&) = delete;
  PaintDc& operator=(const PaintDc&) = delete;
  HDC get() const noexcept { return ps_.hdc; }
  const RECT& dirty() const noexcept { return ps_.rcPaint; }

 private:
  HWND hwnd_;
  PAINTSTRUCT ps_{};
};

// Selects an object into a DC and puts the previous one back at scope exit.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ obj) noexcept : dc_(dc), old_(::SelectObject(dc, obj)) {}
  ~SelectGuard() {
    if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

}  // namespace base
