// Layout values are given at 96 dots per inch and scaled once to the window's DPI.
#pragma once

#include <windows.h>

namespace ui {

inline constexpr UINT kDesignDpi = 96;

// MulDiv rounds to nearest, like the system does for its own metrics.
inline int Scale(int value, UINT dpi) {
  return ::MulDiv(value, static_cast<int>(dpi), kDesignDpi);
}

}  // namespace ui
