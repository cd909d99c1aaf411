// The one source file that compiles stb_image: PNG only, from memory only, and no larger pictures
// than ours, so that stb's own arithmetic stays far from overflow. Static, without thread-locals or
// failure strings: stb then keeps no state between calls (its settings, which nothing here
// changes, fold into constants), and the reasons we give are what we can tell ourselves.
#include "pictures/png.h"

#include <climits>
#include <cstring>
#include <memory>
#include <string>

#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STBI_NO_FAILURE_STRINGS
#define STBI_NO_THREAD_LOCALS
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace pictures {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxSide);

constexpr std::uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

struct StbFree {
  void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};

[[noreturn]] void Fail(const std::string& why) {
  throw Error("PNG: " + why);
}

}  // namespace

Rgba DecodePng(std::span<const std::uint8_t> file) {
  if (file.size() > static_cast<std::size_t>(INT_MAX)) Fail("file too large");
  if (file.size() < sizeof kSignature || std::memcmp(file.data(), kSignature, sizeof kSignature)) {
    Fail("not a PNG file");
  }
  const int size = static_cast<int>(file.size());
  int width = 0, height = 0, channels = 0;
  // The header alone first: a fault there (a size of 0 or over kMaxSide, an unknown colour type or
  // depth, no IHDR first) is told apart from one in the pixel data.
  if (!stbi_info_from_memory(file.data(), size, &width, &height, &channels)) {
    Fail("malformed or unsupported header");
  }
  const std::unique_ptr<stbi_uc, StbFree> decoded(
      stbi_load_from_memory(file.data(), size, &width, &height, &channels, 4));
  if (!decoded) {
    Fail("malformed data in a " + std::to_string(width) + "x" + std::to_string(height) +
         " picture");
  }
  // stb has checked the size against the same limit; checked again here, as the copy relies on it.
  const std::size_t count = PixelCount(width, height);
  Rgba image{width, height, std::vector<std::uint8_t>(count * 4)};
  std::memcpy(image.bytes.data(), decoded.get(), image.bytes.size());
  return image;
}

}  // namespace pictures
