// Pictures as pixels in memory: what a decoder gives, what is drawn, and the one rule of what in a
// picture is transparent. Plain C++ without Windows headers, so that it is built and tested
// natively too, under the sanitizers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace pictures {

// The module's one error type: a malformed picture, or a size out of range.
class Error : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Larger pictures than this on either side are refused, before any size arithmetic can overflow.
inline constexpr int kMaxSide = 16384;

// width × height, once both are checked to be within 1..kMaxSide; throws Error otherwise.
std::size_t PixelCount(int width, int height);

// Straight (not premultiplied) 8-bit RGBA, rows top to bottom, no padding: what a decoder gives.
struct Rgba {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;
};

// Premultiplied BGRA, one 0xAARRGGBB value per pixel (BGRA bytes in memory), rows top to bottom,
// no padding: what is resampled and drawn.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> bgra;
};

// Throws Error unless the buffer holds exactly width × height pixels of a size in range.
void CheckPixels(const Pixels& pixels);

// One pixel premultiplied: each colour c becomes round(c·a/255).
std::uint32_t PremultipliedBgra(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);
// A whole picture premultiplied. Throws Error when the buffer does not match the size.
Pixels Premultiplied(const Rgba& image);

// The transparency rule. A PNG picture says with its own alpha what is transparent. A bitmap has
// no alpha and is opaque (MakeOpaque); drawn transparently, every pixel of the colour of its
// bottom-left pixel becomes clear (ClearKeyColour), as the form designer's bitmaps always were.
void MakeOpaque(Pixels& pixels);
void ClearKeyColour(Pixels& pixels);

}  // namespace pictures
