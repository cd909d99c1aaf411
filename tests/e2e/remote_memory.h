// Memory in another process, for the messages to its controls that carry a pointer.
#pragma once

#include <windows.h>

namespace e2e {

// Allocated in `process`, freed there. Not a handle: it takes the process to free it.
class RemoteMemory {
 public:
  RemoteMemory(HANDLE process, SIZE_T size)
      : process_(process),
        p_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
  ~RemoteMemory() {
    if (p_) ::VirtualFreeEx(process_, p_, 0, MEM_RELEASE);
  }
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;
  void* get() const { return p_; }

 private:
  HANDLE process_;
  void* p_;
};

}  // namespace e2e
