/*
 * Makes the pixel memory that painting draws into; the returned handle owns the bitmap, and the
 * pointer put in `bits` is good only while it lives.
 */
#include "ui/back_buffer.h"

namespace ui {

base::UniqueBitmap CreateDib(int width, int height, void** bits) {
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  return base::UniqueBitmap(base::Check(
      ::CreateDIBSection(nullptr, &bi, DIB_RGB_COLORS, bits, nullptr, 0), "CreateDIBSection"));
}

}  // namespace ui
