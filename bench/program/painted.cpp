/*
 * Looks for a pending update region on the window itself, then on its descendants, and stops at
 * the first visible one that has it.
 */
#include "painted.h"

namespace bench {
namespace {

BOOL CALLBACK CollectChildren(HWND hwnd, LPARAM param) {
  reinterpret_cast<std::vector<HWND>*>(param)->push_back(hwnd);
  return TRUE;
}

bool NeedsPaint(HWND hwnd) {
  // FALSE keeps the query from erasing the window's background.
  return IsWindowVisible(hwnd) && GetUpdateRect(hwnd, nullptr, FALSE);
}

}  // namespace

std::vector<HWND> Descendants(HWND parent) {
  std::vector<HWND> children;
  EnumChildWindows(parent, CollectChildren, reinterpret_cast<LPARAM>(&children));
  return children;
}

const char* WhatStillNeedsPaint(HWND window) {
  if (NeedsPaint(window)) return "the main window";
  for (HWND child : Descendants(window)) {
    if (NeedsPaint(child)) return "a control";
  }
  return nullptr;
}

}  // namespace bench
