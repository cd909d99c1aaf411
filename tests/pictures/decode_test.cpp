// Decoding PNG files: the program's pictures decode to the pixels an independent decoder gives, the
// fixtures (every row filter, every deflate block type, a transparent colour) to the pixels
// make_fixtures.py drew, and malformed files are refused with pictures::Error. These tests also run
// under AddressSanitizer, where a read or write out of bounds fails them.
#include "pictures/png.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "tests/pictures/crc32.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) throw std::runtime_error("cannot read " + path);
  return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
Bytes Fixture(const std::string& name) {
  return ReadFile(std::string(TIZMO_PNG_FIXTURES) + "/" + name);
}
Bytes Resource(const std::string& name) {
  return ReadFile(std::string(TIZMO_RESOURCES) + "/" + name);
}

std::array<int, 4> PixelAt(const pictures::Rgba& image, int x, int y) {
  const std::uint8_t* p = &image.bytes[(static_cast<size_t>(y) * image.width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

// The expected values come from Python's PIL (Debian's python3-pil 9.4), not from our code:
//   im = Image.open(path).convert("RGBA")
//   zlib.crc32(im.tobytes()), im.getpixel((x, y))
// Rerun that when tools/make-resources changes a picture.
TEST(DecodePngTest, TheProgramsPicturesGiveTheExpectedPixels) {
  struct Sample {
    int x, y;
    std::array<int, 4> rgba;
  };
  struct Case {
    const char* name;
    int size;
    std::uint32_t crc;
    std::vector<Sample> samples;
  } cases[] = {
      {"mascota.png",
       256,
       0x239DC53Eu,
       {{0, 0, {243, 228, 206, 255}},
        {128, 128, {128, 72, 35, 255}},
        {100, 60, {39, 18, 8, 255}},
        {200, 180, {249, 239, 223, 255}},
        {255, 255, {239, 220, 194, 255}}}},
      {"luz.png",
       24,
       0x6298C90Au,
       {{0, 0, {0, 0, 0, 0}},
        {12, 12, {255, 235, 189, 255}},
        {12, 4, {215, 6, 4, 129}},
        {6, 8, {225, 13, 7, 181}},
        {12, 1, {194, 0, 0, 21}},
        {23, 23, {0, 0, 0, 0}}}},
  };
  for (const Case& c : cases) {
    const pictures::Rgba image = pictures::DecodePng(Resource(c.name));
    ASSERT_EQ(image.width, c.size) << c.name;
    ASSERT_EQ(image.height, c.size) << c.name;
    ASSERT_EQ(image.bytes.size(), static_cast<size_t>(c.size) * c.size * 4) << c.name;
    EXPECT_EQ(tizmo_test::Crc32(image.bytes.data(), image.bytes.size()), c.crc) << c.name;
    for (const Sample& s : c.samples) {
      EXPECT_EQ(PixelAt(image, s.x, s.y), s.rgba) << c.name << " at " << s.x << "," << s.y;
    }
  }
}

// The fixtures' pixels, drawn as make_fixtures.py draws them.
std::array<int, 4> FiltersPixel(int x, int y) {
  return {(x * 53 + y * 29) & 255, (200 - 10 * x + 5 * y) & 255, (30 + 5 * x - 10 * y) & 255,
          (x * x * 7 + y * 131) & 255};
}
std::array<int, 4> KeyedPixel(int x, int y) {
  if ((x + y) % 2 == 0) return {10, 20, 30, 0};  // the tRNS colour
  return {(x * 40) & 255, (y * 90) & 255, 77, 255};
}

void ExpectPixels(const pictures::Rgba& image, int width, int height,
                  const std::function<std::array<int, 4>(int, int)>& pixel,
                  const std::string& name) {
  ASSERT_EQ(image.width, width) << name;
  ASSERT_EQ(image.height, height) << name;
  ASSERT_EQ(image.bytes.size(), static_cast<size_t>(width) * height * 4) << name;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      ASSERT_EQ(PixelAt(image, x, y), pixel(x, y)) << name << " at " << x << "," << y;
    }
  }
}

TEST(DecodePngTest, EveryFilterAndBlockTypeGivesTheDrawnPixels) {
  for (const char* name : {"filters-stored.png", "filters-fixed.png", "filters-dynamic.png"}) {
    ExpectPixels(pictures::DecodePng(Fixture(name)), 20, 10, FiltersPixel, name);
  }
}

TEST(DecodePngTest, RgbIsOpaqueExceptForItsTransparentColour) {
  ExpectPixels(pictures::DecodePng(Fixture("rgb-keyed.png")), 5, 3, KeyedPixel, "rgb-keyed.png");
}

// ---- Malformed files: a valid one changed in a single place

std::uint32_t ChunkCrc(const std::string& type, const Bytes& data) {
  Bytes bytes(type.begin(), type.end());
  bytes.insert(bytes.end(), data.begin(), data.end());
  return tizmo_test::Crc32(bytes.data(), bytes.size());
}

void PutBigEndian(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

struct Chunk {
  std::string type;
  Bytes data;
};

// Splits a valid file.
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  for (size_t pos = 8; pos < png.size();) {
    const size_t length =
        static_cast<size_t>(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3];
    const auto at = [&png](size_t offset) {
      return png.begin() + static_cast<std::ptrdiff_t>(offset);
    };
    chunks.push_back(
        {std::string(at(pos + 4), at(pos + 8)), Bytes(at(pos + 8), at(pos + 8 + length))});
    pos += 12 + length;
  }
  return chunks;
}

// A file with correct lengths and CRCs, so that only the change made is wrong.
Bytes Join(const std::vector<Chunk>& chunks) {
  Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
  for (const Chunk& chunk : chunks) {
    PutBigEndian(out, static_cast<std::uint32_t>(chunk.data.size()));
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    PutBigEndian(out, ChunkCrc(chunk.type, chunk.data));
  }
  return out;
}

Chunk& Find(std::vector<Chunk>& chunks, const std::string& type) {
  for (Chunk& chunk : chunks) {
    if (chunk.type == type) return chunk;
  }
  throw std::runtime_error("no " + type);
}

TEST(DecodePngTest, RefusesMalformedFiles) {
  const Bytes valid = Fixture("filters-dynamic.png");
  const auto edited = [&valid](const std::function<void(std::vector<Chunk>&)>& edit) {
    std::vector<Chunk> chunks = Chunks(valid);
    edit(chunks);
    return Join(chunks);
  };
  const auto header = [&edited](size_t offset, std::uint8_t value) {
    return edited([=](std::vector<Chunk>& c) { Find(c, "IHDR").data[offset] = value; });
  };
  const auto rows = [&edited](std::uint8_t filter) {
    // 10 rows of a filter byte and 20 RGBA pixels, in one stored deflate block.
    Bytes raw(10 * 81, 0);
    raw[81] = filter;
    return edited([&raw](std::vector<Chunk>& c) {
      Bytes z = {0x78,
                 0x01,
                 0x01,
                 static_cast<std::uint8_t>(raw.size()),
                 static_cast<std::uint8_t>(raw.size() >> 8),
                 static_cast<std::uint8_t>(~raw.size()),
                 static_cast<std::uint8_t>(~raw.size() >> 8)};
      z.insert(z.end(), raw.begin(), raw.end());
      z.insert(z.end(), 4, 0);  // the Adler-32, which stb does not read
      Find(c, "IDAT").data = z;
    });
  };

  // Which part of the file is at fault: the signature, the header (stb's scan of the chunks up to
  // the first IDAT) or the pixel data.
  constexpr const char* kNotPng = "PNG: not a PNG file";
  constexpr const char* kHeader = "PNG: malformed or unsupported header";
  constexpr const char* kData = "PNG: malformed data in a 20x10 picture";
  struct Case {
    const char* what;
    Bytes file;
    const char* message;
  } cases[] = {
      {"empty", {}, kNotPng},
      {"a bitmap", {'B', 'M', 0, 0, 0, 0}, kNotPng},
      {"signature only", Bytes(valid.begin(), valid.begin() + 8), kHeader},
      {"cut inside IDAT", Bytes(valid.begin(), valid.begin() + 100), kData},
      {"IDAT first", edited([](std::vector<Chunk>& c) { std::swap(c[0], c[1]); }), kHeader},
      {"no IDAT", edited([](std::vector<Chunk>& c) { c.erase(c.begin() + 1); }), kData},
      {"unknown critical chunk", edited([](std::vector<Chunk>& c) {
         c.insert(c.begin() + 1, {"HUGE", {1}});
       }),
       kData},
      {"width 0", header(3, 0), kHeader},
      {"width 16385", edited([](std::vector<Chunk>& c) {
         Bytes& h = Find(c, "IHDR").data;
         h[2] = 0x40;
         h[3] = 0x01;
       }),
       kHeader},
      {"height above the data", header(7, 11), "PNG: malformed data in a 20x11 picture"},
      {"16 bits on 8-bit data", header(8, 16), kData},
      {"bit depth 3", header(8, 3), kHeader},
      {"colour type 5", header(9, 5), kHeader},
      {"palette without PLTE", header(9, 3), kHeader},
      {"compression method", header(10, 1), kHeader},
      {"filter method", header(11, 1), kHeader},
      {"interlace method", header(12, 2), kHeader},
      {"IHDR length", edited([](std::vector<Chunk>& c) { Find(c, "IHDR").data.push_back(0); }),
       kHeader},
      {"row filter 5", rows(5), kData},
      {"zlib header check", edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data[0] = 0x79; }),
       kData},
      {"zlib method",
       edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data = {0x77, 0x09, 0, 0, 0, 0}; }),
       kData},
      {"zlib preset dictionary",
       edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data = {0x78, 0xBB, 0, 0, 0, 0}; }),
       kData},
      {"deflate block type 3",
       edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data = {0x78, 0x01, 0x07, 0, 0, 0, 0}; }),
       kData},
      {"deflate cut short", edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data.resize(80); }),
       kData},
  };
  for (const Case& c : cases) {
    try {
      pictures::DecodePng(c.file);
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const pictures::Error& e) {
      const std::string what = e.what();
      EXPECT_EQ(what, c.message) << c.what;
    }
  }
}

// Every cut of a file and every changed byte of its compressed data (with the CRC made right again)
// is refused or decodes at the header's size; under AddressSanitizer nothing reads or writes out
// of bounds on the way. stb reads no checksum, so only a cut inside the last chunk's CRC still
// decodes, to the same pixels.
TEST(DecodePngTest, NoCutOrChangedByteLeadsOutOfBounds) {
  for (const Bytes& valid : {Fixture("filters-dynamic.png"), Resource("luz.png")}) {
    const pictures::Rgba whole = pictures::DecodePng(valid);
    for (size_t size = 0; size < valid.size(); ++size) {
      const Bytes cut(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size));
      if (size + 4 >= valid.size()) {
        EXPECT_EQ(pictures::DecodePng(cut).bytes, whole.bytes) << size;
      } else {
        EXPECT_THROW(pictures::DecodePng(cut), pictures::Error) << size;
      }
    }
    std::vector<Chunk> chunks = Chunks(valid);
    Bytes& idat = Find(chunks, "IDAT").data;
    for (size_t i = 0; i < idat.size(); ++i) {
      for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
        idat[i] ^= flip;
        const Bytes changed = Join(chunks);
        idat[i] ^= flip;
        try {
          const pictures::Rgba image = pictures::DecodePng(changed);
          EXPECT_EQ(image.width, whole.width);
          EXPECT_EQ(image.bytes.size(), whole.bytes.size());
        } catch (const pictures::Error&) {
        }
      }
    }
  }
}

}  // namespace
