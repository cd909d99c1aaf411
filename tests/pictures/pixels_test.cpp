// Pixels: premultiplying rounds to nearest, the transparency rule, and resampling keeps colours
// and transparency.
#include "pictures/pixels.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "pictures/resample.h"

namespace {

// Blue lies in the low byte and alpha in the top one, so Bgra(40, 120, 200, 255) is 0xFFC87828.
// Each argument has to be in 0-255, as nothing masks it and a larger one would spill into the next
// channel. The casts come before the shifts because an alpha of 255 shifted by 24 does not fit a
// signed int.
std::uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(a) << 24;
}
// Index 0 is blue, 1 green, 2 red and 3 alpha. The result is signed so that the difference of two
// channels can be negative before std::abs.
int Channel(std::uint32_t p, int c) {
  return static_cast<int>((p >> (8 * c)) & 0xFF);
}

// The buffer holds exactly w * h pixels; the tests of wrong sizes break that rule afterwards by
// changing width or height alone.
pictures::Pixels Filled(int w, int h, std::uint32_t colour) {
  return {w, h, std::vector<std::uint32_t>(static_cast<size_t>(w) * h, colour)};
}

TEST(PremultiplyTest, RoundsToNearestAndPacksBgra) {
  struct Case {
    std::uint8_t r, g, b, a;
    std::uint32_t bgra;
  } cases[] = {
      {255, 128, 0, 255, 0xFFFF8000u},   // opaque: unchanged
      {255, 128, 1, 0, 0x00000000u},     // clear: all zero
      {255, 128, 1, 128, 0x80804001u},   // 128, 64.25, 0.502
      {1, 2, 254, 127, 0x7F00017Fu},     // 0.498, 0.996, 126.502
      {200, 100, 254, 3, 0x03020103u},   // 2.35, 1.18, 2.99
      {254, 255, 10, 254, 0xFEFDFE0Au},  // 253.004, 254, 9.96
  };
  for (const Case& c : cases) {
    // Each channel becomes channel * alpha / 255, rounded: 128 at alpha 128 is 64.25, stored as
    // 0x40.
    EXPECT_EQ(pictures::PremultipliedBgra(c.r, c.g, c.b, c.a), c.bgra)
        << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
  }
  // Two pixels of the table above, given as RGBA bytes, so the picture has to agree with the
  // single-pixel function.
  const pictures::Pixels image =
      pictures::Premultiplied({2, 1, {255, 128, 1, 128, 200, 100, 254, 3}});
  EXPECT_EQ(image.width, 2);
  EXPECT_EQ(image.height, 1);
  EXPECT_EQ(image.bgra, (std::vector<std::uint32_t>{0x80804001u, 0x03020103u}));
  // Two pixels need eight bytes and this buffer has seven.
  EXPECT_THROW(pictures::Premultiplied({2, 1, {255, 128, 1, 128, 200, 100, 254}}), pictures::Error);
  EXPECT_THROW(pictures::Premultiplied({0, 1, {}}), pictures::Error);
}

TEST(TransparencyTest, ABitmapIsOpaqueAndItsKeyColourClears) {
  // A bitmap as GetDIBits gives it: BGR and a zero fourth byte.
  const std::uint32_t key = 0x00FFFFFFu, ink = 0x00E99853u;
  pictures::Pixels bitmap{3, 2, {key, ink, key, key, key, ink}};
  pictures::MakeOpaque(bitmap);
  EXPECT_EQ(bitmap.bgra, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0xFFE99853u, 0xFFFFFFFFu,
                                                     0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFE99853u}));
  // The key is the bottom-left pixel's colour, wherever else it stands.
  pictures::ClearKeyColour(bitmap);
  // In this 3x2 picture the bottom-left pixel is index 3, as the rows are stored from the top.
  EXPECT_EQ(bitmap.bgra, (std::vector<std::uint32_t>{0, 0xFFE99853u, 0, 0, 0, 0xFFE99853u}));

  // The top-left pixel (index 0) and the bottom-left one (index 2) differ here, so taking the key
  // from the wrong corner would clear the other two pixels.
  pictures::Pixels inkCorner{2, 2, {key | 0xFF000000u, ink, ink, key | 0xFF000000u}};
  pictures::ClearKeyColour(inkCorner);
  EXPECT_EQ(inkCorner.bgra, (std::vector<std::uint32_t>{0xFFFFFFFFu, 0, 0, 0xFFFFFFFFu}));

  pictures::Pixels lying = Filled(2, 2, 0);
  lying.height = 3;  // buffer too small for the size it claims: no read past its end
  EXPECT_THROW(pictures::ClearKeyColour(lying), pictures::Error);
}

TEST(ResampleTest, KeepsAFlatColourAtEverySize) {
  const std::uint32_t colour = Bgra(40, 120, 200, 255);
  struct Case {
    int fromW, fromH, toW, toH;
  } cases[] = {{256, 256, 167, 167}, {256, 256, 251, 251}, {24, 24, 36, 36},
               {17, 17, 26, 26},     {1, 1, 5, 3},         {30, 10, 3, 1}};
  for (const Case& c : cases) {
    const pictures::Pixels out = pictures::Resample(Filled(c.fromW, c.fromH, colour), c.toW, c.toH);
    ASSERT_EQ(out.width, c.toW);
    ASSERT_EQ(out.height, c.toH);
    ASSERT_EQ(out.bgra.size(), static_cast<size_t>(c.toW) * c.toH);
    for (std::uint32_t p : out.bgra) {
      for (int ch = 0; ch < 4; ++ch) {
        // One step of difference is allowed for rounding.
        ASSERT_LE(std::abs(Channel(p, ch) - Channel(colour, ch)), 1)
            << c.fromW << "x" << c.fromH << " -> " << c.toW << "x" << c.toH;
      }
    }
  }
}

TEST(ResampleTest, StaysPremultipliedAndKeepsClearBordersClear) {
  // A white opaque square in the middle of a transparent picture, shrunk and enlarged.
  pictures::Pixels src = Filled(24, 24, 0);
  // The square covers 8 to 15 both ways, the middle third: 4 to 7 at size 12 and 12 to 23 at size
  // 36. The centre pixel read below, 6 or 18, therefore lies inside it.
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 16; ++x)
      src.bgra[static_cast<size_t>(y) * 24 + x] = Bgra(255, 255, 255, 255);
  }
  for (int size : {12, 36}) {
    const pictures::Pixels out = pictures::Resample(src, size, size);
    for (std::uint32_t p : out.bgra) {
      // A premultiplied colour cannot exceed its alpha; resampling colour and alpha differently
      // would break this at the square's edges.
      for (int ch = 0; ch < 3; ++ch) ASSERT_LE(Channel(p, ch), Channel(p, 3));
    }
    EXPECT_EQ(out.bgra[0], 0u) << size;  // the corner is far from the square
    const std::uint32_t centre = out.bgra[static_cast<size_t>(size / 2) * size + size / 2];
    EXPECT_GE(Channel(centre, 3), 250) << size;
  }
}

TEST(ResampleTest, RejectsSizesThatCannotBeAllocated) {
  EXPECT_THROW(pictures::Resample(Filled(2, 2, 0), 0, 5), pictures::Error);
  // 10,000,000,000 pixels of four bytes each, a count that does not fit 32 bits either.
  EXPECT_THROW(pictures::Resample(Filled(2, 2, 0), 100000, 100000), pictures::Error);
  pictures::Pixels lying = Filled(2, 2, 0);
  lying.width = 3;  // buffer too small for the size it claims
  EXPECT_THROW(pictures::Resample(lying, 4, 4), pictures::Error);
}

}  // namespace
