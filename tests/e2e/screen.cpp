/*
 * Copies a rectangle of the screen into memory, saves such a copy as PNG, and measures how much of
 * an area is red or dark. Pixels are 32-bit values with red in bits 16 to 23, green in 8 to 15 and
 * blue in the lowest byte, top row first; the capture, the encoder and the colour tests all rely
 * on that layout. SavePng creates its WIC objects through COM, so the calling thread must have
 * initialised COM.
 */
#include "screen.h"
#include "tests/support/com.h"

#include <wincodec.h>

#include <algorithm>
#include <cstdio>

#include "base/handle.h"

namespace e2e {

Image CaptureScreen(const RECT& rect) {
  Image image;
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (width <= 0 || height <= 0) return image;

  base::WindowDc screen(nullptr);
  base::UniqueMemoryDc memory(::CreateCompatibleDC(screen.get()));
  if (!screen.get() || !memory) return image;

  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  // A positive height would store the bottom row first and turn the image upside down for at() and
  // the PNG.
  info.bmiHeader.biHeight = -height;  // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  base::UniqueBitmap bitmap(
      ::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!bitmap || !bits) return image;
  {
    // The inner scope ends the selection before the pixels are read and before the bitmap is
    // destroyed. CAPTUREBLT includes layered windows lying over the area.
    base::SelectGuard select(memory.get(), bitmap.get());
    if (!::BitBlt(memory.get(), 0, 0, width, height, screen.get(), rect.left, rect.top,
                  SRCCOPY | CAPTUREBLT)) {
      return image;
    }
  }
  ::GdiFlush();
  // GDI may batch the blit, so the flush has to come before this direct read of the bitmap's
  // memory. Rows of 32-bit pixels have no padding, which lets one assign copy them all.
  const auto* src = static_cast<const std::uint32_t*>(bits);
  image.width = width;
  image.height = height;
  image.pixels.assign(src, src + static_cast<size_t>(width) * height);
  for (std::uint32_t& p : image.pixels) p |= 0xFF000000u;  // the screen has no alpha
  return image;
}

std::string SavePng(const Image& image, const std::wstring& path) {
  if (image.pixels.empty()) return "nothing captured";
  tizmo_test::ComPtr<IWICImagingFactory> factory;
  tizmo_test::ComPtr<IWICStream> stream;
  tizmo_test::ComPtr<IWICBitmapEncoder> encoder;
  tizmo_test::ComPtr<IWICBitmapFrameEncode> frame;
  tizmo_test::ComPtr<IPropertyBag2> options;
  HRESULT hr = ::CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                                  IID_PPV_ARGS(factory.put()));
  // Each step runs only if the ones before it succeeded, so hr keeps the first failure for the
  // message at the end.
  if (SUCCEEDED(hr)) hr = factory->CreateStream(stream.put());
  if (SUCCEEDED(hr)) hr = stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE);
  if (SUCCEEDED(hr)) hr = factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.put());
  if (SUCCEEDED(hr)) hr = encoder->Initialize(stream.get(), WICBitmapEncoderNoCache);
  if (SUCCEEDED(hr)) hr = encoder->CreateNewFrame(frame.put(), options.put());
  if (SUCCEEDED(hr)) hr = frame->Initialize(options.get());
  if (SUCCEEDED(hr)) {
    hr = frame->SetSize(static_cast<UINT>(image.width), static_cast<UINT>(image.height));
  }
  WICPixelFormatGUID format = GUID_WICPixelFormat32bppBGRA;
  if (SUCCEEDED(hr)) hr = frame->SetPixelFormat(&format);
  // SetPixelFormat may replace the requested format with the nearest one the encoder supports.
  // WritePixels would then misread the buffer, so a change counts as a failure.
  if (SUCCEEDED(hr) && format != GUID_WICPixelFormat32bppBGRA) hr = E_UNEXPECTED;
  if (SUCCEEDED(hr)) {
    const UINT stride = static_cast<UINT>(image.width) * 4;
    hr = frame->WritePixels(
        static_cast<UINT>(image.height), stride, stride * static_cast<UINT>(image.height),
        reinterpret_cast<BYTE*>(const_cast<std::uint32_t*>(image.pixels.data())));
  }
  // The frame has to be committed before the encoder, whose commit completes the file.
  if (SUCCEEDED(hr)) hr = frame->Commit();
  if (SUCCEEDED(hr)) hr = encoder->Commit();
  if (FAILED(hr)) {
    char text[64];
    std::snprintf(text, sizeof text, "WIC failed with 0x%08lX", static_cast<unsigned long>(hr));
    return text;
  }
  return {};
}

namespace {

// Share (0..1) of the pixels in `area` (image coordinates) for which `is(r, g, b)` holds.
template <class Test>
double Share(const Image& image, const RECT& area, Test is) {
  // The area is clipped to the image, and the share is taken of the clipped part: columns -5 to 10
  // of an image 8 wide count as 0 to 8. An area wholly outside gives 0, which also avoids dividing
  // by zero.
  const int left = std::max(0, static_cast<int>(area.left));
  const int top = std::max(0, static_cast<int>(area.top));
  const int right = std::min(image.width, static_cast<int>(area.right));
  const int bottom = std::min(image.height, static_cast<int>(area.bottom));
  if (right <= left || bottom <= top) return 0.0;
  int count = 0;
  for (int y = top; y < bottom; ++y) {
    for (int x = left; x < right; ++x) {
      const std::uint32_t p = image.at(x, y);
      if (is(static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
             static_cast<int>(p & 0xFF))) {
        ++count;
      }
    }
  }
  return static_cast<double>(count) / ((right - left) * (bottom - top));
}

}  // namespace

// Red must be bright and also stand out from both other channels: (200, 100, 90) counts, while
// white and the pale (255, 200, 200) do not.
double RedShare(const Image& image, const RECT& area) {
  return Share(image, area,
               [](int r, int g, int b) { return r >= 150 && r - g >= 80 && r - b >= 80; });
}

// Dark means a channel average below 128: (127, 128, 128) sums to 383 and counts, (128, 128, 128)
// reaches 384 and does not.
double DarkShare(const Image& image, const RECT& area) {
  return Share(image, area, [](int r, int g, int b) { return r + g + b < 3 * 128; });
}

}  // namespace e2e
