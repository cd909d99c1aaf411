// CRC-32 (the one of zlib and PNG) of a picture's bytes, to compare decoded pixels with values that
// an independent tool computed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tizmo_test {

inline std::uint32_t Crc32(const void* data, std::size_t size) {
  std::uint32_t c = 0xFFFFFFFFu;
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  for (std::size_t i = 0; i < size; ++i) {
    c ^= bytes[i];
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  }
  return ~c;
}

}  // namespace tizmo_test
