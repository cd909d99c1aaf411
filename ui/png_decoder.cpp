#include "ui/png_decoder.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdlib>
#include <string>
#include <string_view>

namespace ui {
namespace {

[[noreturn]] void Fail(const char* why) {
  throw PngError(std::string("PNG: ") + why);
}

std::uint32_t BigEndian32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]);
}

// ---- Checksums

constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

// CRC-32 of a chunk's type and data.
std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  std::uint32_t c = 0xFFFFFFFFu;
  for (std::uint8_t b : bytes) c = kCrcTable[(c ^ b) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFFu;
}

// Adler-32 of the inflated data, which the zlib stream ends with.
std::uint32_t Adler32(std::span<const std::uint8_t> bytes) {
  constexpr std::uint32_t kBase = 65521;
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t x : bytes) {
    a = (a + x) % kBase;
    b = (b + a) % kBase;
  }
  return b << 16 | a;
}

// ---- Inflate: a zlib stream (RFC 1950) holding deflate blocks (RFC 1951)

// Reads bits least significant first, as deflate packs them.
class BitReader {
 public:
  explicit BitReader(std::span<const std::uint8_t> data) : data_(data) {}

  unsigned Bit() {
    if (pos_ >= data_.size()) Fail("compressed data ends early");
    const unsigned bit = (data_[pos_] >> bit_) & 1u;
    if (++bit_ == 8) {
      bit_ = 0;
      ++pos_;
    }
    return bit;
  }
  // `count` bits (at most 16), the first one read in the lowest place.
  unsigned Bits(int count) {
    unsigned value = 0;
    for (int i = 0; i < count; ++i) value |= Bit() << i;
    return value;
  }
  // Stored blocks and the checksum start on a byte boundary.
  void AlignToByte() {
    if (bit_ != 0) {
      bit_ = 0;
      ++pos_;
    }
  }
  // After AlignToByte.
  std::uint8_t Byte() {
    if (pos_ >= data_.size()) Fail("compressed data ends early");
    return data_[pos_++];
  }
  std::size_t Remaining() const { return data_.size() - std::min(pos_, data_.size()); }

 private:
  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  int bit_ = 0;
};

// The inflated bytes, which may not grow past the size the picture's header implies.
class Output {
 public:
  Output(std::size_t limit, std::size_t compressedSize) : limit_(limit) {
    // Deflate expands at most about 1032 times, so a small file that claims a huge picture does
    // not get a huge buffer before its data runs out.
    bytes_.reserve(std::min(limit, compressedSize * 1032));
  }
  void Put(std::uint8_t byte) {
    if (bytes_.size() == limit_) Fail("more image data than the picture holds");
    bytes_.push_back(byte);
  }
  // Repeats `length` bytes from `distance` back; the two may overlap.
  void Copy(std::size_t distance, std::size_t length) {
    if (distance > bytes_.size()) Fail("distance reaches before the start of the data");
    for (std::size_t i = 0; i < length; ++i) Put(bytes_[bytes_.size() - distance]);
  }
  std::vector<std::uint8_t>& Bytes() { return bytes_; }

 private:
  std::size_t limit_;
  std::vector<std::uint8_t> bytes_;
};

constexpr int kMaxCodeBits = 15;
constexpr int kMaxSymbols = 288;

// A canonical Huffman code (RFC 1951, 3.2.2), given by each symbol's code length (0: unused).
class Huffman {
 public:
  Huffman(const std::uint8_t* lengths, int symbols) {
    for (int s = 0; s < symbols; ++s) ++count_[lengths[s]];
    count_[0] = 0;
    // Each length can use only the codes that the shorter ones leave free. A code that leaves some
    // free is allowed (deflate's one-distance case); reading an unused code fails in Decode.
    int left = 1;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      left = left * 2 - count_[len];
      if (left < 0) Fail("over-subscribed Huffman code");
    }
    std::array<int, kMaxCodeBits + 1> next{};
    for (int len = 1; len < kMaxCodeBits; ++len) next[len + 1] = next[len] + count_[len];
    for (int s = 0; s < symbols; ++s) {
      if (lengths[s] != 0) symbol_[next[lengths[s]]++] = static_cast<std::uint16_t>(s);
    }
  }

  // Reads one code bit by bit: the codes of each length are consecutive numbers, the first of
  // them following on from the last code of the length before.
  int Decode(BitReader& in) const {
    int code = 0, first = 0, index = 0;
    for (int len = 1; len <= kMaxCodeBits; ++len) {
      code |= static_cast<int>(in.Bit());
      const int count = count_[len];
      if (code - first < count) return symbol_[index + code - first];
      index += count;
      first = (first + count) << 1;
      code <<= 1;
    }
    Fail("invalid Huffman code");
  }

 private:
  std::array<int, kMaxCodeBits + 1> count_{};
  std::array<std::uint16_t, kMaxSymbols> symbol_{};
};

constexpr std::uint16_t kLengthBase[29] = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                           15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                           67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::uint8_t kLengthExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::uint16_t kDistanceBase[30] = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::uint8_t kDistanceExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                             6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

void StoredBlock(BitReader& in, Output& out) {
  in.AlignToByte();
  unsigned length = in.Byte();
  length |= static_cast<unsigned>(in.Byte()) << 8;
  unsigned check = in.Byte();
  check |= static_cast<unsigned>(in.Byte()) << 8;
  if (length != (~check & 0xFFFFu)) Fail("stored block length does not match its complement");
  for (unsigned i = 0; i < length; ++i) out.Put(in.Byte());
}

// Literals and length/distance pairs up to the end-of-block code.
void CompressedBlock(BitReader& in, Output& out, const Huffman& literals,
                     const Huffman& distances) {
  for (;;) {
    const int symbol = literals.Decode(in);
    if (symbol < 256) {
      out.Put(static_cast<std::uint8_t>(symbol));
    } else if (symbol == 256) {
      return;
    } else {
      const int l = symbol - 257;
      if (l >= 29) Fail("invalid length code");
      const std::size_t length = kLengthBase[l] + in.Bits(kLengthExtra[l]);
      const int d = distances.Decode(in);
      if (d >= 30) Fail("invalid distance code");
      const std::size_t distance = kDistanceBase[d] + in.Bits(kDistanceExtra[d]);
      out.Copy(distance, length);
    }
  }
}

void FixedBlock(BitReader& in, Output& out) {
  std::array<std::uint8_t, kMaxSymbols> lengths{};
  std::fill(lengths.begin(), lengths.begin() + 144, std::uint8_t{8});
  std::fill(lengths.begin() + 144, lengths.begin() + 256, std::uint8_t{9});
  std::fill(lengths.begin() + 256, lengths.begin() + 280, std::uint8_t{7});
  std::fill(lengths.begin() + 280, lengths.end(), std::uint8_t{8});
  const Huffman literals(lengths.data(), kMaxSymbols);
  // The fixed codes include literal/length symbols 286 and 287 and distances 30 and 31, which
  // never occur in valid data.
  std::array<std::uint8_t, 32> distanceLengths{};
  distanceLengths.fill(5);
  const Huffman distances(distanceLengths.data(), 32);
  CompressedBlock(in, out, literals, distances);
}

void DynamicBlock(BitReader& in, Output& out) {
  const int literalCount = static_cast<int>(in.Bits(5)) + 257;
  const int distanceCount = static_cast<int>(in.Bits(5)) + 1;
  const int lengthCodeCount = static_cast<int>(in.Bits(4)) + 4;
  if (literalCount > 286 || distanceCount > 30) Fail("too many codes in a dynamic block");

  // The code lengths are themselves Huffman-coded, with this code's lengths listed first.
  constexpr std::uint8_t kOrder[19] = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                       11, 4,  12, 3, 13, 2, 14, 1, 15};
  std::array<std::uint8_t, 19> lengthCodeLengths{};
  for (int i = 0; i < lengthCodeCount; ++i) {
    lengthCodeLengths[kOrder[i]] = static_cast<std::uint8_t>(in.Bits(3));
  }
  const Huffman lengthCode(lengthCodeLengths.data(), 19);

  // 16 repeats the previous length, 17 and 18 repeat zero; a run may cross from the literal
  // lengths into the distance lengths.
  const int total = literalCount + distanceCount;
  std::array<std::uint8_t, 286 + 30> lengths{};
  for (int i = 0; i < total;) {
    const int symbol = lengthCode.Decode(in);
    if (symbol < 16) {
      lengths[static_cast<std::size_t>(i++)] = static_cast<std::uint8_t>(symbol);
      continue;
    }
    std::uint8_t value = 0;
    unsigned repeat = 0;
    if (symbol == 16) {
      if (i == 0) Fail("repeated code length with none before it");
      value = lengths[static_cast<std::size_t>(i - 1)];
      repeat = 3 + in.Bits(2);
    } else if (symbol == 17) {
      repeat = 3 + in.Bits(3);
    } else {
      repeat = 11 + in.Bits(7);
    }
    if (static_cast<unsigned>(total - i) < repeat) Fail("code lengths run past their count");
    for (unsigned k = 0; k < repeat; ++k) lengths[static_cast<std::size_t>(i++)] = value;
  }
  if (lengths[256] == 0) Fail("dynamic block without an end-of-block code");

  const Huffman literals(lengths.data(), literalCount);
  const Huffman distances(lengths.data() + literalCount, distanceCount);
  CompressedBlock(in, out, literals, distances);
}

// Inflates a zlib stream that must hold exactly `size` bytes.
std::vector<std::uint8_t> Inflate(std::span<const std::uint8_t> zlib, std::size_t size) {
  if (zlib.size() < 2) Fail("compressed data ends early");
  const unsigned cmf = zlib[0], flags = zlib[1];
  if ((cmf & 0x0F) != 8 || (cmf >> 4) > 7 || (cmf << 8 | flags) % 31 != 0 || (flags & 0x20)) {
    Fail("bad zlib header");
  }
  BitReader in(zlib.subspan(2));
  Output out(size, zlib.size());
  bool last = false;
  while (!last) {
    last = in.Bit() != 0;
    switch (in.Bits(2)) {
      case 0:
        StoredBlock(in, out);
        break;
      case 1:
        FixedBlock(in, out);
        break;
      case 2:
        DynamicBlock(in, out);
        break;
      default:
        Fail("invalid deflate block type");
    }
  }
  in.AlignToByte();
  std::uint8_t check[4];
  for (std::uint8_t& b : check) b = in.Byte();
  if (in.Remaining() != 0) Fail("data after the compressed stream");
  if (out.Bytes().size() != size) Fail("less image data than the picture holds");
  if (Adler32(out.Bytes()) != BigEndian32(check)) Fail("Adler-32 mismatch");
  return std::move(out.Bytes());
}

// ---- PNG

struct Header {
  int width = 0;
  int height = 0;
  int channels = 0;  // 4 for RGBA, 3 for RGB
};

Header ReadHeader(std::span<const std::uint8_t> data) {
  if (data.size() != 13) Fail("IHDR has the wrong length");
  const std::uint32_t width = BigEndian32(&data[0]), height = BigEndian32(&data[4]);
  const int bitDepth = data[8], colourType = data[9];
  const int compression = data[10], filter = data[11], interlace = data[12];
  if (width == 0 || height == 0 || width > static_cast<std::uint32_t>(kPngMaxSide) ||
      height > static_cast<std::uint32_t>(kPngMaxSide)) {
    Fail("picture size out of range");
  }
  if (compression != 0 || filter != 0) Fail("unknown compression or filter method");
  if (interlace != 0) Fail("interlaced pictures are not supported");
  if (bitDepth != 8 || (colourType != 6 && colourType != 2)) {
    Fail("only 8-bit RGBA and RGB pictures are supported");
  }
  return {static_cast<int>(width), static_cast<int>(height), colourType == 6 ? 4 : 3};
}

int Paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

// Undoes each row's filter in place. `data` holds `height` rows of a filter byte and `rowBytes`
// bytes; the filters predict a byte from its left (a), upper (b) and upper-left (c) neighbours.
void Unfilter(std::vector<std::uint8_t>& data, int height, std::size_t rowBytes, int pixelBytes) {
  const std::size_t bpp = static_cast<std::size_t>(pixelBytes);
  const std::uint8_t* prior = nullptr;
  for (int y = 0; y < height; ++y) {
    std::uint8_t* line = data.data() + static_cast<std::size_t>(y) * (rowBytes + 1);
    const int filter = line[0];
    if (filter > 4) Fail("unknown row filter");
    std::uint8_t* row = line + 1;
    for (std::size_t i = 0; i < rowBytes; ++i) {
      const int a = i >= bpp ? row[i - bpp] : 0;
      const int b = prior ? prior[i] : 0;
      const int c = prior && i >= bpp ? prior[i - bpp] : 0;
      int predicted = 0;
      switch (filter) {
        case 1:
          predicted = a;
          break;
        case 2:
          predicted = b;
          break;
        case 3:
          predicted = (a + b) / 2;
          break;
        case 4:
          predicted = Paeth(a, b, c);
          break;
        default:
          break;
      }
      row[i] = static_cast<std::uint8_t>(row[i] + predicted);
    }
    prior = row;
  }
}

bool IsCritical(std::string_view type) {
  return (static_cast<unsigned char>(type[0]) & 0x20) == 0;
}

}  // namespace

PngImage DecodePng(std::span<const std::uint8_t> file) {
  constexpr std::uint8_t kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (file.size() < 8 || !std::equal(kSignature, kSignature + 8, file.begin())) {
    Fail("not a PNG file");
  }

  // The chunks: IHDR first, then IDAT chunks one after another (their data is one zlib stream),
  // up to IEND. Ancillary chunks are skipped, apart from an RGB picture's transparent colour.
  Header header;
  std::vector<std::uint8_t> compressed;
  bool idatSeen = false, idatEnded = false;
  bool hasKey = false;
  std::uint32_t key[3] = {};
  std::size_t pos = 8;
  for (;;) {
    if (file.size() - pos < 12) Fail("file ends inside a chunk");
    const std::uint32_t length = BigEndian32(&file[pos]);
    if (length > file.size() - pos - 12) Fail("chunk runs past the end of the file");
    const std::span<const std::uint8_t> typeAndData = file.subspan(pos + 4, 4 + length);
    if (Crc32(typeAndData) != BigEndian32(&file[pos + 8 + length])) Fail("chunk CRC mismatch");
    pos += 12 + length;
    const std::string_view type(reinterpret_cast<const char*>(typeAndData.data()), 4);
    const std::span<const std::uint8_t> data = typeAndData.subspan(4);

    if (header.width == 0 && type != "IHDR") Fail("first chunk is not IHDR");
    if (type == "IDAT") {
      if (idatEnded) Fail("IDAT chunks are not consecutive");
      idatSeen = true;
      compressed.insert(compressed.end(), data.begin(), data.end());
      continue;
    }
    idatEnded = idatSeen;
    if (type == "IHDR") {
      if (header.width != 0) Fail("second IHDR");
      header = ReadHeader(data);
    } else if (type == "IEND") {
      break;
    } else if (type == "tRNS" && header.channels == 3) {
      if (data.size() != 6) Fail("tRNS has the wrong length");
      for (int c = 0; c < 3; ++c)
        key[c] = static_cast<std::uint32_t>(data[2 * c] << 8 | data[2 * c + 1]);
      hasKey = true;
    } else if (type != "PLTE" && IsCritical(type)) {
      // A palette is only a suggestion for an RGB picture; other critical chunks are unknown.
      Fail("unknown critical chunk");
    }
  }
  if (!idatSeen) Fail("no image data");

  const std::size_t rowBytes = static_cast<std::size_t>(header.width) * header.channels;
  std::vector<std::uint8_t> raw =
      Inflate(compressed, (rowBytes + 1) * static_cast<std::size_t>(header.height));
  compressed = {};
  Unfilter(raw, header.height, rowBytes, header.channels);

  PngImage image;
  image.width = header.width;
  image.height = header.height;
  image.rgba.resize(static_cast<std::size_t>(header.width) * header.height * 4);
  std::uint8_t* out = image.rgba.data();
  for (int y = 0; y < header.height; ++y) {
    const std::uint8_t* in = raw.data() + static_cast<std::size_t>(y) * (rowBytes + 1) + 1;
    for (int x = 0; x < header.width; ++x, in += header.channels, out += 4) {
      std::copy(in, in + 3, out);
      if (header.channels == 4) {
        out[3] = in[3];
      } else {
        const bool keyed = hasKey && in[0] == key[0] && in[1] == key[1] && in[2] == key[2];
        out[3] = keyed ? 0 : 255;
      }
    }
  }
  return image;
}

std::uint32_t PremultipliedBgra(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
  // c·a/255 is never exactly halfway (255 is odd), so adding 127 rounds to nearest.
  const auto scale = [a](std::uint8_t c) -> std::uint32_t {
    return (static_cast<std::uint32_t>(c) * a + 127) / 255;
  };
  return static_cast<std::uint32_t>(a) << 24 | scale(r) << 16 | scale(g) << 8 | scale(b);
}

std::vector<std::uint32_t> PremultipliedBgra(const PngImage& image) {
  std::vector<std::uint32_t> pixels(image.rgba.size() / 4);
  for (std::size_t i = 0; i < pixels.size(); ++i) {
    const std::uint8_t* p = &image.rgba[i * 4];
    pixels[i] = PremultipliedBgra(p[0], p[1], p[2], p[3]);
  }
  return pixels;
}

}  // namespace ui
