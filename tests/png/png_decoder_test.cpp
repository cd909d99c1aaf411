// The PNG decoder on its own: the fixtures (every row filter, every deflate block type) decode to
// the pixels make_fixtures.py drew, and malformed files are refused with PngError. These tests also
// run under AddressSanitizer, where a read or write out of bounds fails them.
#include "ui/png_decoder.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Binary mode keeps Windows from translating line ends inside the picture's bytes. A missing file
// throws, so a wrong path fails the test instead of passing as an empty picture.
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

// The fixtures' pixels, drawn as make_fixtures.py draws them.
std::array<int, 4> FiltersPixel(int x, int y) {
  // The mask wraps negative values too: at x 0, y 9 blue is 30 - 90 = -60, which becomes 196.
  return {(x * 53 + y * 29) & 255, (200 - 10 * x + 5 * y) & 255, (30 + 5 * x - 10 * y) & 255,
          (x * x * 7 + y * 131) & 255};
}
std::array<int, 4> KeyedPixel(int x, int y) {
  // The transparent pixels form a chequerboard and keep their RGB values, only alpha drops to 0.
  // The others have blue 77, so none of them can match the key's blue of 30.
  if ((x + y) % 2 == 0) return {10, 20, 30, 0};  // the tRNS colour
  return {(x * 40) & 255, (y * 90) & 255, 77, 255};
}

// The size checks come first and leave this function when they fail, so the loop never indexes a
// buffer of another size. A failed ASSERT ends only this helper; the calling test goes on.
void ExpectPixels(const ui::PngImage& image, int width, int height,
                  const std::function<std::array<int, 4>(int, int)>& pixel,
                  const std::string& name) {
  ASSERT_EQ(image.width, width) << name;
  ASSERT_EQ(image.height, height) << name;
  ASSERT_EQ(image.rgba.size(), static_cast<size_t>(width) * height * 4) << name;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::array<int, 4> expected = pixel(x, y);
      for (int c = 0; c < 4; ++c) {
        ASSERT_EQ(image.rgba[(static_cast<size_t>(y) * width + x) * 4 + c], expected[c])
            << name << " at " << x << "," << y << " channel " << c;
      }
    }
  }
}

// ---- Writing PNG files, to change a valid one in a single place

std::uint32_t Crc32(const std::string& type, const Bytes& data) {
  // The register starts with all bits set and is inverted at the end, with the lowest bit of each
  // byte taken first. It covers the chunk's type and data but not its length field, as PNG
  // defines.
  std::uint32_t c = 0xFFFFFFFFu;
  const auto add = [&c](std::uint8_t byte) {
    c ^= byte;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  };
  for (char ch : type) add(static_cast<std::uint8_t>(ch));
  for (std::uint8_t b : data) add(b);
  return ~c;
}

void PutBigEndian(Bytes& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

// The length and CRC are not kept: Join works them out again from the type and data.
struct Chunk {
  std::string type;
  Bytes data;
};

// Splits a valid file.
std::vector<Chunk> Chunks(const Bytes& png) {
  std::vector<Chunk> chunks;
  // The walk starts after the 8-byte signature, and each step skips the data plus 12 bytes of
  // length, type and CRC. No length is checked against the file's end, so only well-formed files
  // may be passed.
  for (size_t pos = 8; pos < png.size();) {
    // The first byte is widened before its shift, as a value of 128 or more shifted by 24 would
    // not fit an int.
    const size_t length =
        static_cast<size_t>(png[pos]) << 24 | png[pos + 1] << 16 | png[pos + 2] << 8 | png[pos + 3];
    chunks.push_back({std::string(png.begin() + static_cast<std::ptrdiff_t>(pos) + 4,
                                  png.begin() + static_cast<std::ptrdiff_t>(pos) + 8),
                      Bytes(png.begin() + static_cast<std::ptrdiff_t>(pos) + 8,
                            png.begin() + static_cast<std::ptrdiff_t>(pos + 8 + length))});
    pos += 12 + length;
  }
  return chunks;
}

// A file with correct lengths and CRCs.
Bytes Join(const std::vector<Chunk>& chunks) {
  Bytes out = {137, 80, 78, 71, 13, 10, 26, 10};
  for (const Chunk& chunk : chunks) {
    // The length is taken from the data as it is now, so an edit may grow or shrink a chunk
    // without further care.
    PutBigEndian(out, static_cast<std::uint32_t>(chunk.data.size()));
    out.insert(out.end(), chunk.type.begin(), chunk.type.end());
    out.insert(out.end(), chunk.data.begin(), chunk.data.end());
    PutBigEndian(out, Crc32(chunk.type, chunk.data));
  }
  return out;
}

// Returns the first chunk of that type, as a reference into the vector: inserting or erasing
// chunks can invalidate it. A missing type throws, so an edit cannot silently do nothing.
Chunk& Find(std::vector<Chunk>& chunks, const std::string& type) {
  for (Chunk& chunk : chunks) {
    if (chunk.type == type) return chunk;
  }
  throw std::runtime_error("no " + type);
}

// Deflate data written by hand: fields least significant bit first, Huffman codes most
// significant bit first (RFC 1951, 3.1.1).
class BitWriter {
 public:
  // Appends the low count bits of value, lowest first: Bits(2, 2) writes 0, then 1. Returning the
  // writer lets a stream be written as one chain.
  BitWriter& Bits(unsigned value, int count) {
    for (int i = 0; i < count; ++i) Bit((value >> i) & 1);
    return *this;
  }
  // Appends a Huffman code from its top bit down: Code(0xC6, 8) writes 1, 1, 0, 0, 0, 1, 1, 0.
  BitWriter& Code(unsigned code, int length) {
    for (int i = length - 1; i >= 0; --i) Bit((code >> i) & 1);
    return *this;
  }
  // In a zlib wrapper; the checksum is left zero, as these streams fail before it.
  Bytes Zlib() const {
    // The two header bytes read as one number must be a multiple of 31: 0x7801 is 30721, or 31 *
    // 991.
    Bytes out = {0x78, 0x01};
    out.insert(out.end(), bytes_.begin(), bytes_.end());
    out.insert(out.end(), 4, 0);
    return out;
  }

 private:
  // Fills each byte from its lowest bit and starts a new zero byte after every eighth bit, so
  // unused bits of the last byte stay 0. The bits 1, 1, 0 that open a fixed block give 0x03.
  void Bit(unsigned bit) {
    if (count_ % 8 == 0) bytes_.push_back(0);
    bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | bit << (count_ % 8));
    ++count_;
  }
  // Holds the deflate bits without the zlib wrapper; count_ is the number of bits written, not of
  // bytes.
  Bytes bytes_;
  int count_ = 0;
};

// Fixed-code blocks (BFINAL set, BTYPE 1) and their codes.
BitWriter FixedBlock() {
  BitWriter w;
  // The block is left open for the caller to append codes, and no end-of-block code is added.
  w.Bits(1, 1).Bits(1, 2);
  return w;
}
unsigned FixedLiteral(unsigned byte) {
  // The letter 'A', 65, gets the code 0x71. Larger bytes have 9-bit codes that this sum does not
  // give.
  return 0x30 + byte;  // 8 bits for 0-143
}
// The start of a dynamic block (BFINAL set, BTYPE 2) with 257 literal/length and 1 distance code
// lengths to follow, coded by a code-length code that gives lengths only to the symbols 16, 17, 18
// and 0 (the first four that HCLEN lists).
BitWriter DynamicBlock(std::array<unsigned, 4> lengthsOf16_17_18_0) {
  BitWriter w;
  // After the two block fields, the zeros are HLIT, HDIST and HCLEN, which stand for their
  // minimums of 257, 1 and 4.
  w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(0, 4);
  // Each length takes 3 bits, and 0 means that the symbol has no code. Codes of equal length go to
  // the lower symbol first, so with lengths {1, 0, 0, 1} symbol 0 gets '0' and symbol 16 gets '1'.
  for (unsigned length : lengthsOf16_17_18_0) w.Bits(length, 3);
  return w;
}

// Both sums are reduced modulo 65521 at each byte, so they stay within 16 bits and cannot
// overflow. Empty data gives 1.
std::uint32_t Adler32(const Bytes& data) {
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t x : data) {
    a = (a + x) % 65521;
    b = (b + a) % 65521;
  }
  return b << 16 | a;
}

// A zlib stream of one stored block (up to 65535 bytes).
Bytes StoredZlib(const Bytes& data) {
  // The length is stored low byte first, followed by its complement. For the 810 bytes of a 20x10
  // RGBA picture (0x032A) that is 2A 03 D5 FC.
  const auto n = static_cast<std::uint16_t>(data.size());
  Bytes z = {0x78,
             0x01,
             0x01,  // zlib header; BFINAL set, BTYPE 0, the rest of the byte unused
             static_cast<std::uint8_t>(n),
             static_cast<std::uint8_t>(n >> 8),
             static_cast<std::uint8_t>(~n),
             static_cast<std::uint8_t>(~n >> 8)};
  z.insert(z.end(), data.begin(), data.end());
  PutBigEndian(z, Adler32(data));
  return z;
}

// The header still says 20x10 with 8-bit RGBA, so the new stream is measured against 10 rows of 81
// bytes. The chunk's CRC is made right, which lets the decoder get as far as the stream itself.
Bytes WithIdat(const Bytes& zlib) {
  std::vector<Chunk> chunks = Chunks(Fixture("filters-dynamic.png"));
  Find(chunks, "IDAT").data = zlib;
  return Join(chunks);
}

TEST(PngDecoderTest, EveryFilterAndBlockTypeGivesTheDrawnPixels) {
  for (const char* name : {"filters-stored.png", "filters-fixed.png", "filters-dynamic.png"}) {
    ExpectPixels(ui::DecodePng(Fixture(name)), 20, 10, FiltersPixel, name);
  }
}

TEST(PngDecoderTest, RgbIsOpaqueExceptForItsTransparentColour) {
  ExpectPixels(ui::DecodePng(Fixture("rgb-keyed.png")), 5, 3, KeyedPixel, "rgb-keyed.png");
}

TEST(PngDecoderTest, SkipsAncillaryChunksAndJoinsSplitImageData) {
  std::vector<Chunk> chunks = Chunks(Fixture("filters-dynamic.png"));
  const Bytes idat = Find(chunks, "IDAT").data;
  const auto cut = [&idat](size_t from, size_t to) {
    return Bytes(idat.begin() + static_cast<std::ptrdiff_t>(from),
                 idat.begin() + static_cast<std::ptrdiff_t>(to));
  };
  // The first cut falls between the two bytes of the zlib header, and an empty IDAT follows it, so
  // the pieces must be joined before the stream is read. The lower-case first letter of tEXt and
  // zzZz marks them as ancillary. Both stand outside the run of IDAT chunks, which has to be
  // unbroken.
  const std::vector<Chunk> split = {chunks[0],
                                    {"tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'x'}},
                                    {"IDAT", cut(0, 1)},
                                    {"IDAT", {}},
                                    {"IDAT", cut(1, 100)},
                                    {"IDAT", cut(100, idat.size())},
                                    {"zzZz", {1, 2, 3}},
                                    chunks.back()};
  ExpectPixels(ui::DecodePng(Join(split)), 20, 10, FiltersPixel, "split");
}

TEST(PngDecoderTest, DecodesTheProgramsPictures) {
  struct Case {
    const char* name;
    int size;
  } cases[] = {{"mascota.png", 256}, {"luz.png", 24}};
  for (const Case& c : cases) {
    // Only the sizes are compared here; a picture that is refused throws and fails the test.
    const ui::PngImage image = ui::DecodePng(Resource(c.name));
    EXPECT_EQ(image.width, c.size) << c.name;
    EXPECT_EQ(image.height, c.size) << c.name;
  }
}

TEST(PngDecoderTest, RefusesMalformedAndUnsupportedFiles) {
  const Bytes valid = Fixture("filters-dynamic.png");
  // Each edit starts from a fresh split of the valid file, so the cases cannot affect one another.
  const auto edited = [&valid](const std::function<void(std::vector<Chunk>&)>& edit) {
    std::vector<Chunk> chunks = Chunks(valid);
    edit(chunks);
    return Join(chunks);
  };
  const auto header = [&edited](size_t offset, std::uint8_t value) {
    // Offsets in IHDR: width 0-3 and height 4-7, high byte first, then bit depth 8, colour type 9,
    // compression 10, filter 11 and interlace 12. So header(7, 11) turns the height of 10 into 11.
    return edited([=](std::vector<Chunk>& c) { Find(c, "IHDR").data[offset] = value; });
  };
  const auto raw = [&valid](size_t offset, std::uint8_t value) {
    // Changes one byte of the finished file, for faults in lengths and CRCs that Join would put
    // right again.
    Bytes b = valid;
    b[offset] = value;  // CRC left as it was
    return b;
  };
  // The signature, the framing of IHDR and its 13 data bytes make 33.
  const size_t idatLength = 8 + 12 + 13;  // the length field of the chunk after IHDR

  struct Case {
    const char* what;
    // Built so that everything checked before the intended fault is still valid; otherwise an
    // earlier check would refuse the file with another message.
    Bytes file;
    const char* message;
  } cases[] = {
      {"empty", {}, "not a PNG file"},
      {"signature only", Bytes(valid.begin(), valid.begin() + 8), "file ends inside a chunk"},
      {"cut inside IDAT", Bytes(valid.begin(), valid.begin() + 100), "runs past the end"},
      {"no IEND", Bytes(valid.begin(), valid.end() - 12), "file ends inside a chunk"},
      {"length one too long",
       raw(idatLength + 3, static_cast<std::uint8_t>(valid[idatLength + 3] + 1)), "CRC mismatch"},
      {"length huge", raw(idatLength, 0xFF), "runs past the end"},
      {"CRC", raw(valid.size() - 13, static_cast<std::uint8_t>(valid[valid.size() - 13] ^ 1)),
       "CRC mismatch"},
      {"IDAT first", edited([](std::vector<Chunk>& c) { std::swap(c[0], c[1]); }),
       "first chunk is not IHDR"},
      {"no IDAT", edited([](std::vector<Chunk>& c) { c.erase(c.begin() + 1); }), "no image data"},
      {"IDAT split by another chunk", edited([](std::vector<Chunk>& c) {
         // The tail is copied before the resize below drops it: the first piece keeps bytes 0-49
         // and the second has the rest.
         Chunk second = {"IDAT", Bytes(c[1].data.begin() + 50, c[1].data.end())};
         c[1].data.resize(50);
         c.insert(c.begin() + 2, {{"tIME", {7, 234, 1, 1, 0, 0, 0}}, second});
       }),
       "not consecutive"},
      {"unknown critical chunk", edited([](std::vector<Chunk>& c) {
         // The upper-case first letter makes the chunk critical: a decoder that does not know it
         // may not skip it.
         c.insert(c.begin() + 1, {"HUGE", {1}});
       }),
       "unknown critical chunk"},
      {"width 0", header(3, 0), "size out of range"},
      {"width 16385", edited([](std::vector<Chunk>& c) {
         Bytes& h = Find(c, "IHDR").data;
         // 0x4001 is 16385; the two higher bytes of the width are already 0.
         h[2] = 0x40;
         h[3] = 0x01;
       }),
       "size out of range"},
      {"height above the data", header(7, 11), "less image data"},
      {"width below the data", header(3, 11), "more image data"},
      {"16 bits", header(8, 16), "only 8-bit"},
      {"palette", header(9, 3), "only 8-bit"},
      {"grey with alpha", header(9, 4), "only 8-bit"},
      {"interlaced", header(12, 1), "interlaced"},
      {"filter method", header(11, 1), "filter method"},
      {"IHDR length", edited([](std::vector<Chunk>& c) { Find(c, "IHDR").data.push_back(0); }),
       "IHDR has the wrong length"},
      {"row filter 5", WithIdat([] {
         Bytes rows(10 * 81, 0);  // 10 rows of a filter byte and 20 pixels
         // A row is 1 + 20 * 4 = 81 bytes, so index 81 is the filter byte of the second row. PNG
         // defines the filters 0 to 4.
         rows[81] = 5;
         // The checksum is computed after the change, so the stream itself is valid and only the
         // filter is wrong.
         return StoredZlib(rows);
       }()),
       "unknown row filter"},
      {"Adler-32", edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data.back() ^= 1; }),
       "Adler-32 mismatch"},
      {"zlib method", edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data[0] = 0x79; }),
       "bad zlib header"},
      {"zlib preset dictionary", WithIdat({0x78, 0xBB}), "bad zlib header"},
      {"deflate cut short", edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data.resize(80); }),
       "ends early"},
      {"data after the stream",
       edited([](std::vector<Chunk>& c) { Find(c, "IDAT").data.push_back(0); }),
       "data after the compressed stream"},
      {"block type 3", WithIdat(BitWriter().Bits(1, 1).Bits(3, 2).Zlib()), "invalid deflate block"},
      {"stored length check", WithIdat([] {
         Bytes z = StoredZlib(Bytes(10 * 81, 0));
         // Bytes 0-1 are the zlib header, 2 the block header, 3-4 the length and 5-6 its
         // complement.
         z[5] ^= 1;  // the block's NLEN
         return z;
       }()),
       "stored block length"},
      {"distance before the start",
       WithIdat(FixedBlock().Code(1, 7).Code(0, 5).Zlib()),  // length 3, distance 1
       "distance reaches before the start"},
      {"distance two after one byte",
       WithIdat(FixedBlock().Code(FixedLiteral('A'), 8).Code(1, 7).Code(1, 5).Zlib()),
       "distance reaches before the start"},
      {"distance code 30",
       WithIdat(FixedBlock().Code(FixedLiteral('A'), 8).Code(1, 7).Code(30, 5).Zlib()),
       "invalid distance code"},
      {"length code 286", WithIdat(FixedBlock().Code(0xC0 + 6, 8).Zlib()), "invalid length code"},
      {"287 literal codes",
       WithIdat(BitWriter().Bits(1, 1).Bits(2, 2).Bits(30, 5).Bits(0, 5).Bits(0, 4).Zlib()),
       "too many codes"},
      {"over-subscribed code-length code", WithIdat([] {
         BitWriter w;
         // An HCLEN of 15 announces all 19 code lengths.
         w.Bits(1, 1).Bits(2, 2).Bits(0, 5).Bits(0, 5).Bits(15, 4);
         // Nineteen symbols ask for a 1-bit code, and only two such codes exist.
         for (int i = 0; i < 19; ++i) w.Bits(1, 3);
         return w.Zlib();
       }()),
       "over-subscribed"},
      {"unused code of an incomplete code",  // only length 0 has a code ('0'); '1...' has none
       WithIdat(DynamicBlock({0, 0, 0, 1}).Code(0x7FFF, 15).Zlib()), "invalid Huffman code"},
      {"repeat with nothing before",  // 0 is '0', 16 is '1'
       WithIdat(DynamicBlock({1, 0, 0, 1}).Code(1, 1).Bits(0, 2).Zlib()), "none before it"},
      {"zero run past the count",  // 0 is '0', 18 is '1': two runs of 138 zeros for 258 lengths
       WithIdat(DynamicBlock({0, 0, 1, 1}).Code(1, 1).Bits(127, 7).Code(1, 1).Bits(127, 7).Zlib()),
       "run past their count"},
      {"no end-of-block code",  // 258 lengths of 0
       WithIdat([] {
         BitWriter w = DynamicBlock({1, 0, 0, 1});
         // Each 0 bit is one length of zero, for the 257 literal/length symbols and the one
         // distance symbol. Symbol 256, which ends a block, thus has no code, and the block could
         // never finish.
         for (int i = 0; i < 258; ++i) w.Code(0, 1);
         return w.Zlib();
       }()),
       "without an end-of-block code"},
  };
  for (const Case& c : cases) {
    try {
      ui::DecodePng(c.file);
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const ui::PngError& e) {
      // The expected text need only occur somewhere in the message, so the decoder may put more
      // words around it.
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.what << ": " << e.what();
    }
  }
}

// Every cut of a file and every changed byte of its compressed data (with the CRC made right again)
// is refused or decodes at the header's size; under AddressSanitizer nothing reads or writes out
// of bounds on the way.
TEST(PngDecoderTest, NoCutOrChangedByteLeadsOutOfBounds) {
  for (const Bytes& valid : {Fixture("filters-dynamic.png"), Resource("luz.png")}) {
    // The size stops one short of the whole file. Even a cut inside the final CRC must be refused,
    // since the last chunk is then incomplete.
    for (size_t size = 0; size < valid.size(); ++size) {
      EXPECT_THROW(
          ui::DecodePng(Bytes(valid.begin(), valid.begin() + static_cast<std::ptrdiff_t>(size))),
          ui::PngError)
          << size;
    }
    std::vector<Chunk> chunks = Chunks(valid);
    const int width = ui::DecodePng(valid).width;
    // A reference into chunks, so changing a byte here changes what Join writes.
    Bytes& idat = Find(chunks, "IDAT").data;
    for (size_t i = 0; i < idat.size(); ++i) {
      // The masks flip the lowest bit, a middle one, the highest and the whole byte.
      for (std::uint8_t flip : {0x01, 0x10, 0x80, 0xFF}) {
        idat[i] ^= flip;
        const Bytes changed = Join(chunks);
        // The same XOR again restores the byte. It happens before decoding, so an exception cannot
        // carry a change into the next round.
        idat[i] ^= flip;
        try {
          // Both outcomes pass: a changed byte may still form a valid stream, but the picture must
          // then keep the header's width.
          EXPECT_EQ(ui::DecodePng(changed).width, width);
        } catch (const ui::PngError&) {
        }
      }
    }
  }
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
    // The int casts make a failure print numbers, as a uint8_t would be written as a character.
    EXPECT_EQ(ui::PremultipliedBgra(c.r, c.g, c.b, c.a), c.bgra)
        << int(c.r) << "," << int(c.g) << "," << int(c.b) << "," << int(c.a);
  }
  // Two pixels of the table above, so the overload for a whole picture has to agree with the one
  // for a single pixel.
  const ui::PngImage image{2, 1, {255, 128, 1, 128, 200, 100, 254, 3}};
  EXPECT_EQ(ui::PremultipliedBgra(image), (std::vector<std::uint32_t>{0x80804001u, 0x03020103u}));
}

}  // namespace
