// A small PNG decoder for the program's own pictures: 8-bit RGBA (colour type 6) and 8-bit RGB
// (type 2), non-interlaced. Anything else, and any malformed file, is refused with PngError; the
// decoder never reads or writes outside its buffers. Platform-neutral, so that it is also built and
// tested natively under the sanitizers; the picture code turns PngError into ui::Error.
#pragma once

#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

namespace ui {

class PngError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Straight (not premultiplied) 8-bit RGBA, rows top to bottom, no padding.
struct PngImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

// Larger pictures than this on either side are refused.
inline constexpr int kPngMaxSide = 16384;

// Decodes a whole PNG file. Throws PngError.
PngImage DecodePng(std::span<const std::uint8_t> file);

// One pixel premultiplied, as 0xAARRGGBB (BGRA bytes in memory): each colour c becomes
// round(c * a / 255).
std::uint32_t PremultipliedBgra(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a);

// The whole image premultiplied, one 0xAARRGGBB value per pixel.
std::vector<std::uint32_t> PremultipliedBgra(const PngImage& image);

}  // namespace ui
