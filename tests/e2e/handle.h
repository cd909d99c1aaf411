// Small move-only owners for the Windows resources the end-to-end tests hold.
#pragma once

#include <windows.h>

#include <utility>

namespace e2e {

// Traits supplies the resource's Type, the Invalid() value that marks an empty owner, and Close(),
// which is not called on that value. Moving empties the source, so one owner closes each resource.
template <typename Traits>
class Unique {
 public:
  using Type = typename Traits::Type;
  Unique() = default;
  explicit Unique(Type value) : value_(value) {}
  ~Unique() { reset(); }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;
  Unique(Unique&& other) noexcept : value_(other.release()) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }

  Type get() const { return value_; }
  explicit operator bool() const { return value_ != Traits::Invalid(); }
  // The caller takes over closing the returned value; this owner is left empty and its destructor
  // does nothing.
  Type release() { return std::exchange(value_, Traits::Invalid()); }
  // The new value is stored before the old one is closed. It must differ from the one held, which
  // is closed even when equal.
  void reset(Type value = Traits::Invalid()) {
    Type old = std::exchange(value_, value);
    if (old != Traits::Invalid()) Traits::Close(old);
  }

 private:
  Type value_ = Traits::Invalid();
};

struct HandleTraits {
  using Type = HANDLE;
  // Null means empty, so INVALID_HANDLE_VALUE, which CreateFileW returns on failure, would count
  // as held here.
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::CloseHandle(h); }
};
using UniqueHandle = Unique<HandleTraits>;

struct GdiObjectTraits {
  using Type = HGDIOBJ;
  static Type Invalid() { return nullptr; }
  // DeleteObject fails while the object is selected into a DC, so a SelectGuard for it must be
  // destroyed first: declare it after the object.
  static void Close(Type h) { ::DeleteObject(h); }
};
using UniqueGdiObject = Unique<GdiObjectTraits>;

struct MemoryDcTraits {
  using Type = HDC;
  static Type Invalid() { return nullptr; }
  static void Close(Type h) { ::DeleteDC(h); }
};
using UniqueMemoryDc = Unique<MemoryDcTraits>;

// A DC from GetDC, released to the window it came from.
class WindowDc {
 public:
  explicit WindowDc(HWND hwnd) : hwnd_(hwnd), dc_(::GetDC(hwnd)) {}
  ~WindowDc() {
    if (dc_) ::ReleaseDC(hwnd_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND hwnd_;
  HDC dc_;
};

// SelectObject undone at the end of the scope.
class SelectGuard {
 public:
  SelectGuard(HDC dc, HGDIOBJ object) : dc_(dc), old_(::SelectObject(dc, object)) {}
  ~SelectGuard() {
    // A failed SelectObject gives null, or HGDI_ERROR for a region, and leaves nothing to restore.
    if (old_ && old_ != HGDI_ERROR) ::SelectObject(dc_, old_);
  }
  SelectGuard(const SelectGuard&) = delete;
  SelectGuard& operator=(const SelectGuard&) = delete;

 private:
  HDC dc_;
  HGDIOBJ old_;
};

// Never calls AddRef: it takes over the reference written through put() and releases it once.
template <typename T>
class ComPtr {
 public:
  ComPtr() = default;
  ~ComPtr() { reset(); }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) {
      reset();
      p_ = std::exchange(other.p_, nullptr);
    }
    return *this;
  }
  T* get() const { return p_; }
  T* operator->() const { return p_; }
  // For out-parameters. The held pointer is released first, so even a call that then fails leaves
  // this empty.
  T** put() {
    reset();
    return &p_;
  }
  void reset() {
    if (T* old = std::exchange(p_, nullptr)) old->Release();
  }

 private:
  T* p_ = nullptr;
};

// Memory in another process, freed there.
class RemoteMemory {
 public:
  // The process handle is borrowed and must stay open until the destructor has run.
  RemoteMemory(HANDLE process, SIZE_T size)
      : process_(process),
        p_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  ~RemoteMemory() {
    // MEM_RELEASE requires size 0 and frees the whole reservation.
    if (p_) ::VirtualFreeEx(process_, p_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  // An address in the other process, not to be dereferenced here.
  void* get() const { return p_; }

 private:
  HANDLE process_;
  void* p_;
};

}  // namespace e2e
