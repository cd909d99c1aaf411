// The one source file that compiles stb_image: PNG only, from memory only, and no larger pictures
// than ours, so that stb's own arithmetic stays far from overflow.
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
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace pictures {
namespace {

static_assert(STBI_MAX_DIMENSIONS == kMaxSide);

struct StbFree {
  void operator()(stbi_uc* pixels) const noexcept { stbi_image_free(pixels); }
};

[[noreturn]] void Fail(const std::string& why) {
  throw Error("PNG: " + why);
}

}  // namespace

Rgba DecodePng(std::span<const std::uint8_t> file) {
  if (file.size() > static_cast<std::size_t>(INT_MAX)) Fail("file too large");
  // stb keeps the reason of its last failure, and not every failure sets one: cleared first, so
  // that a message never tells of an earlier file.
  stbi__g_failure_reason = nullptr;
  int width = 0, height = 0, channels = 0;
  const std::unique_ptr<stbi_uc, StbFree> decoded(stbi_load_from_memory(
      file.data(), static_cast<int>(file.size()), &width, &height, &channels, 4));
  if (!decoded) {
    const char* reason = stbi_failure_reason();
    Fail(reason ? reason : "malformed file");
  }
  // stb has checked the size against the same limit; checked again here, as the copy relies on it.
  const std::size_t count = PixelCount(width, height);
  Rgba image{width, height, std::vector<std::uint8_t>(count * 4)};
  std::memcpy(image.bytes.data(), decoded.get(), image.bytes.size());
  return image;
}

}  // namespace pictures
