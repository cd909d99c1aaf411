// Pixels as the user sees them: copied from the screen, inspected, saved as PNG.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

namespace e2e {

struct Image {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // top-down rows, 0xAARRGGBB, opaque

  std::uint32_t at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Copies a rectangle of the screen (physical pixels). Empty image on failure.
Image CaptureScreen(const RECT& rect);

// Writes the image as a PNG file; returns an empty string or what went wrong.
std::string SavePng(const Image& image, const std::wstring& path);

// Share (0..1) of the pixels in `area` (image coordinates) that are a strong red, as the lit eye
// light is and nothing else near the eyes is.
double RedShare(const Image& image, const RECT& area);
// Share (0..1) of the pixels in `area` (image coordinates) that are dark, as text drawn on a light
// background is and the background is not.
double DarkShare(const Image& image, const RECT& area);

}  // namespace e2e
