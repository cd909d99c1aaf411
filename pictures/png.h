// PNG files to straight RGBA pixels, decoded by stb_image (built for PNG only). Any PNG that it
// reads is accepted (every colour type and depth, interlaced or not); a malformed file, or one
// larger than kMaxSide on a side, is refused with pictures::Error.
#pragma once

#include <cstdint>
#include <span>

#include "pictures/pixels.h"

namespace pictures {

Rgba DecodePng(std::span<const std::uint8_t> file);

}  // namespace pictures
