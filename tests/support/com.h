// COM for the tests: WIC decodes pictures for comparison, and MSAA reads windows as a screen reader
// does. The program itself uses no COM.
#pragma once

#include <windows.h>

#include <unknwn.h>

#include <stdexcept>
#include <string>
#include <utility>

namespace tizmo_test {

// A COM interface pointer that releases its reference. Move-only, like the rest.
template <class T>
class ComPtr {
 public:
  ComPtr() noexcept = default;
  ComPtr(ComPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
  ComPtr& operator=(ComPtr&& other) noexcept {
    if (this != &other) reset(std::exchange(other.p_, nullptr));
    return *this;
  }
  ComPtr(const ComPtr&) = delete;
  ComPtr& operator=(const ComPtr&) = delete;
  ~ComPtr() { reset(); }

  T* get() const noexcept { return p_; }
  T* operator->() const noexcept { return p_; }
  explicit operator bool() const noexcept { return p_ != nullptr; }
  // Takes over a reference the caller already holds.
  void reset(T* p = nullptr) noexcept {
    T* old = std::exchange(p_, p);
    if (old) old->Release();
  }
  T** put() noexcept {
    reset();
    return &p_;
  }
  void** put_void() noexcept { return reinterpret_cast<void**>(put()); }

 private:
  T* p_ = nullptr;
};

// Throws when `hr` is a failure, naming the call.
inline void CheckHr(HRESULT hr, const char* what) {
  if (FAILED(hr)) {
    throw std::runtime_error(std::string(what) + " failed (HRESULT " +
                             std::to_string(static_cast<unsigned long>(hr)) + ")");
  }
}

}  // namespace tizmo_test
