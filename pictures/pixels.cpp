/*
 * Checks picture sizes and buffers, turns straight RGBA into premultiplied pixels and applies the
 * transparency rule in place. Premultiplied and ClearKeyColour both go through PixelCount before
 * they index a buffer, so a bad size ends in Error first.
 */
#include "pictures/pixels.h"

#include <string>

namespace pictures {

std::size_t PixelCount(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    throw Error("picture size " + std::to_string(width) + "x" + std::to_string(height) +
                " out of range");
  }
  return static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
}

void CheckPixels(const Pixels& pixels) {
  if (pixels.bgra.size() != PixelCount(pixels.width, pixels.height)) {
    throw Error("picture pixel buffer has the wrong size");
  }
}

std::uint32_t PremultipliedBgra(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // c·a/255 is never exactly halfway (255 is odd), so adding 127 rounds to nearest.
  const auto scale = [a](std::uint8_t c) -> std::uint32_t {
    // For c = 200 and a = 128, (25600 + 127) / 255 gives 100, the nearest to 100.39.
    return (static_cast<std::uint32_t>(c) * a + 127) / 255;
  };
  return static_cast<std::uint32_t>(a) << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

Pixels Premultiplied(const Rgba& image) {
  const std::size_t count = PixelCount(image.width, image.height);
  // The division drops a remainder, so without the second test 4 * count + 3 bytes would pass.
  if (image.bytes.size() / 4 != count || image.bytes.size() % 4 != 0) {
    throw Error("picture pixel buffer has the wrong size");
  }
  Pixels pixels{image.width, image.height, std::vector<std::uint32_t>(count)};
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* p = &image.bytes[i * 4];
    pixels.bgra[i] = PremultipliedBgra(p[0], p[1], p[2], p[3]);
  }
  return pixels;
}

void MakeOpaque(Pixels& pixels) {
  for (std::uint32_t& p : pixels.bgra) p |= 0xFF000000u;
}

void ClearKeyColour(Pixels& pixels) {
  CheckPixels(pixels);
  // A copy, as the loop clears this pixel too. In a 3x2 picture it is index 3, the start of the
  // last row.
  const std::uint32_t key = pixels.bgra[static_cast<std::size_t>(pixels.height - 1) *
                                        static_cast<std::size_t>(pixels.width)];
  for (std::uint32_t& p : pixels.bgra) {
    // The match covers all 32 bits, so the same colour with another alpha stays.
    if (p == key) p = 0;  // clear, and premultiplied: every channel zero
  }
}

}  // namespace pictures
