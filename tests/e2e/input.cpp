#include "input.h"

#include <chrono>
#include <thread>
#include <vector>

namespace e2e {
namespace {

// Every mouse event carries its position: Wine does not always see a button event at the place
// where SetCursorPos has just put the pointer.
INPUT MouseAt(POINT screen, DWORD flags) {
  const int left = ::GetSystemMetrics(SM_XVIRTUALSCREEN);
  const int top = ::GetSystemMetrics(SM_YVIRTUALSCREEN);
  const int width = ::GetSystemMetrics(SM_CXVIRTUALSCREEN);
  const int height = ::GetSystemMetrics(SM_CYVIRTUALSCREEN);
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = ::MulDiv(screen.x - left, 65535, width - 1);
  input.mi.dy = ::MulDiv(screen.y - top, 65535, height - 1);
  input.mi.dwFlags = flags | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_VIRTUALDESK;
  return input;
}

INPUT Key(WORD vk, bool up) {
  INPUT input{};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = static_cast<WORD>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
  input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
  return input;
}

// A hand takes a moment between pressing and releasing a button; Wine, given a whole double-click
// in one call, now and then delivers only part of it.
constexpr std::chrono::milliseconds kButtonPause{30};

bool Mouse(POINT screen, DWORD flags) {
  INPUT input = MouseAt(screen, flags);
  const bool sent = ::SendInput(1, &input, sizeof(INPUT)) == 1;
  std::this_thread::sleep_for(kButtonPause);
  return sent;
}

bool Send(std::vector<INPUT>& inputs) {
  const UINT n = static_cast<UINT>(inputs.size());
  return ::SendInput(n, inputs.data(), sizeof(INPUT)) == n;
}

// A key of the keyboard's that the program, the tests and Wine leave alone.
constexpr WORD kUnusedKey = VK_F14;

}  // namespace

bool ClickAt(POINT screen) {
  return Mouse(screen, 0) && Mouse(screen, MOUSEEVENTF_LEFTDOWN) &&
         Mouse(screen, MOUSEEVENTF_LEFTUP);
}

bool DoubleClickAt(POINT screen) {
  return Mouse(screen, 0) && Mouse(screen, MOUSEEVENTF_LEFTDOWN) &&
         Mouse(screen, MOUSEEVENTF_LEFTUP) && Mouse(screen, MOUSEEVENTF_LEFTDOWN) &&
         Mouse(screen, MOUSEEVENTF_LEFTUP);
}

bool PressKeys(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  for (WORD vk : keys) inputs.push_back(Key(vk, false));
  for (auto it = keys.end(); it != keys.begin();) inputs.push_back(Key(*--it, true));
  return Send(inputs);
}

bool HoldKey(WORD vk, int repeats) {
  std::vector<INPUT> inputs(static_cast<size_t>(repeats) + 1, Key(vk, false));
  inputs.push_back(Key(vk, true));
  return Send(inputs);
}

XFocusWatch::XFocusWatch() {
  // Left edge, half-way down: the desktop's own window, which takes no part in the key state.
  const int middle = ::GetSystemMetrics(SM_CYSCREEN) / 2;
  std::vector<INPUT> press{Key(kUnusedKey, false)};
  started_ = ::SetCursorPos(8, middle) && Send(press) && ::GetAsyncKeyState(kUnusedKey) < 0;
}

XFocusWatch::~XFocusWatch() {
  if (::GetAsyncKeyState(kUnusedKey) >= 0) return;
  std::vector<INPUT> release{Key(kUnusedKey, true)};
  Send(release);
}

bool XFocusWatch::WaitForFocus(std::chrono::milliseconds timeout) const {
  // Nothing announces the change: the state is looked at until it comes.
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (::GetAsyncKeyState(kUnusedKey) < 0) {
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds{5});
  }
  return true;
}

}  // namespace e2e
