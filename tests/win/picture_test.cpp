// Pictures: the resources decode at their sizes, and resampling keeps colours and transparency.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include "ui/picture.h"

namespace {

std::uint32_t Bgra(int b, int g, int r, int a) {
  return static_cast<std::uint32_t>(b) | static_cast<std::uint32_t>(g) << 8 |
         static_cast<std::uint32_t>(r) << 16 | static_cast<std::uint32_t>(a) << 24;
}
int Channel(std::uint32_t p, int c) {
  return static_cast<int>((p >> (8 * c)) & 0xFF);
}

ui::Pixels Filled(int w, int h, std::uint32_t colour) {
  ui::Pixels p;
  p.width = w;
  p.height = h;
  p.bgra.assign(static_cast<size_t>(w) * h, colour);
  return p;
}

TEST(ResampleTest, KeepsAFlatColourAtEverySize) {
  const std::uint32_t colour = Bgra(40, 120, 200, 255);
  struct Case {
    int fromW, fromH, toW, toH;
  } cases[] = {{256, 256, 167, 167}, {256, 256, 251, 251}, {24, 24, 36, 36},
               {17, 17, 26, 26},     {1, 1, 5, 3},         {30, 10, 3, 1}};
  for (const Case& c : cases) {
    const ui::Pixels out = ui::Resample(Filled(c.fromW, c.fromH, colour), c.toW, c.toH);
    ASSERT_EQ(out.width, c.toW);
    ASSERT_EQ(out.height, c.toH);
    ASSERT_EQ(out.bgra.size(), static_cast<size_t>(c.toW) * c.toH);
    for (std::uint32_t p : out.bgra) {
      for (int ch = 0; ch < 4; ++ch) {
        ASSERT_LE(std::abs(Channel(p, ch) - Channel(colour, ch)), 1)
            << c.fromW << "x" << c.fromH << " -> " << c.toW << "x" << c.toH;
      }
    }
  }
}

TEST(ResampleTest, StaysPremultipliedAndKeepsClearBordersClear) {
  // A white opaque square in the middle of a transparent picture, shrunk and enlarged.
  ui::Pixels src = Filled(24, 24, 0);
  for (int y = 8; y < 16; ++y) {
    for (int x = 8; x < 16; ++x)
      src.bgra[static_cast<size_t>(y) * 24 + x] = Bgra(255, 255, 255, 255);
  }
  for (int size : {12, 36}) {
    const ui::Pixels out = ui::Resample(src, size, size);
    for (std::uint32_t p : out.bgra) {
      for (int ch = 0; ch < 3; ++ch) ASSERT_LE(Channel(p, ch), Channel(p, 3));
    }
    EXPECT_EQ(out.bgra[0], 0u) << size;  // the corner is far from the square
    const std::uint32_t centre = out.bgra[static_cast<size_t>(size / 2) * size + size / 2];
    EXPECT_GE(Channel(centre, 3), 250) << size;
  }
}

TEST(ResampleTest, RejectsSizesThatCannotBeAllocated) {
  EXPECT_THROW(ui::Resample(Filled(2, 2, 0), 0, 5), std::exception);
  EXPECT_THROW(ui::Resample(Filled(2, 2, 0), 100000, 100000), std::exception);
  ui::Pixels lying = Filled(2, 2, 0);
  lying.width = 3;  // buffer too small for the size it claims
  EXPECT_THROW(ui::Resample(lying, 4, 4), std::exception);
}

TEST(PictureTest, ResourcesDecodeAtTheirSizes) {
  struct Case {
    ui::PictureSource source;
    int size;
    bool opaque;
  } cases[] = {
      {{ui::PictureFormat::Png, L"MASCOTA"}, 256, true},  // on its own light background
      {{ui::PictureFormat::Png, L"LUZ"}, 24, false},
      {{ui::PictureFormat::Bmp, L"AYUDA"}, 17, true},
  };
  for (const Case& c : cases) {
    auto picture = ui::Picture::Load(c.source);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->Width(), c.size);
    EXPECT_EQ(picture->Height(), c.size);
    bool allOpaque = true, someClear = false;
    for (std::uint32_t p : picture->Source().bgra) {
      allOpaque = allOpaque && Channel(p, 3) == 255;
      someClear = someClear || Channel(p, 3) == 0;
    }
    EXPECT_EQ(allOpaque, c.opaque);
    // The eye light is a glowing dot: clear at its corners.
    if (c.size == 24) {
      EXPECT_TRUE(someClear);
    }
    EXPECT_EQ(ui::Picture::Load(c.source), picture);  // decoded once
  }
  EXPECT_THROW(ui::Picture::Load({ui::PictureFormat::Png, L"NO_SUCH_PICTURE"}), std::exception);
}

}  // namespace
