// The reference program's start-up with a reading after each step (step_recorder.h), for the
// start-up timeline beside the program's (startup_steps.cpp). Then the window is closed.

#include <windows.h>

#include <stdexcept>
#include <string>

#include "painted.h"
#include "reference_window.h"
#include "step_recorder.h"

namespace {

int g_show = SW_SHOWDEFAULT;  // WinMain's

void StartUp(bench::StepRecorder& steps) {
  HWND hwnd = reference::CreateMainWindow(GetModuleHandleW(nullptr));
  if (hwnd == nullptr) throw std::runtime_error("cannot create the window");
  steps.Mark("class registered, window created");

  // Shown, then the loop until nothing is queued: where the harness sees the program idle.
  ShowWindow(hwnd, g_show);
  UpdateWindow(hwnd);
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  if (const char* unpainted = bench::WhatStillNeedsPaint(hwnd)) {
    throw std::runtime_error(std::string("nothing queued, but ") + unpainted + " is not painted");
  }
  steps.Mark("ShowWindow, first complete paint");

  PostMessageW(hwnd, WM_CLOSE, 0, 0);
  reference::RunMessageLoop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int show) {
  g_show = show;
  return bench::RecordStartUp(StartUp);
}
