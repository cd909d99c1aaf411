#include "stand_in.h"

#include <future>

namespace e2e {

std::vector<HWND> OrderWindows(DWORD pid) {
  std::vector<HWND> found;
  // Message-only windows are missed by a top-level search, hence the HWND_MESSAGE parent.
  for (HWND w = ::FindWindowExW(HWND_MESSAGE, nullptr, kOrdersClass, nullptr); w;
       w = ::FindWindowExW(HWND_MESSAGE, w, kOrdersClass, nullptr)) {
    DWORD owner = 0;
    ::GetWindowThreadProcessId(w, &owner);
    if (pid == 0 || owner == pid) found.push_back(w);
  }
  return found;
}

StandInInstance::StandInInstance(WNDPROC answer) {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = answer;
  wc.hInstance = ::GetModuleHandleW(nullptr);
  wc.lpszClassName = kOrdersClass;
  registered_ = ::RegisterClassExW(&wc) != 0;
  if (!registered_) return;
  std::promise<DWORD> made;
  std::future<DWORD> id = made.get_future();
  // Only the thread that makes a window gets its messages and can destroy it.
  thread_ = std::thread([&made, instance = wc.hInstance] {
    HWND window = ::CreateWindowExW(0, kOrdersClass, L"Tizmo Vorneo", 0, 0, 0, 0, 0, HWND_MESSAGE,
                                    nullptr, instance, nullptr);
    // Zero means no window, which Made() reports as false.
    made.set_value(window ? ::GetCurrentThreadId() : 0);
    MSG msg;
    while (window && ::GetMessageW(&msg, nullptr, 0, 0) > 0) ::DispatchMessageW(&msg);
    if (window) ::DestroyWindow(window);
  });
  thread_id_ = id.get();
}

StandInInstance::~StandInInstance() {
  if (thread_id_) ::PostThreadMessageW(thread_id_, WM_QUIT, 0, 0);
  if (thread_.joinable()) thread_.join();
  // Comes after the join, since a class with a window left cannot be unregistered.
  if (registered_) ::UnregisterClassW(kOrdersClass, ::GetModuleHandleW(nullptr));
}

}  // namespace e2e
