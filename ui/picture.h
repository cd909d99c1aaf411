// Pictures from the executable's resources: PNG (RCDATA, with alpha) decoded by the pictures
// module, and 24-bit BMP (BITMAP). Scaled copies are made by the module's filter, once per size,
// and kept as 32bpp premultiplied DIB sections drawn with AlphaBlend; the decoded pixels are kept
// only until then. Errors of the module come out as base::Error.
#pragma once

#include <windows.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "base/handle.h"
#include "pictures/pixels.h"

namespace ui {

enum class PictureFormat { None, Png, Bmp };

// Where a layout's picture comes from: an RCDATA resource holding a PNG file, or a BITMAP resource.
struct PictureSource {
  PictureFormat format = PictureFormat::None;
  const wchar_t* resource = nullptr;
};

// A DIB section ready for AlphaBlend, selected into a memory DC of its own for as long as it lives
// (a new DC for each draw would cost a round trip to the display server on some systems).
class ScaledBitmap {
 public:
  explicit ScaledBitmap(const pictures::Pixels& pixels);
  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  // Draws the bitmap with its top-left corner at (x, y), blending by its alpha.
  void Draw(HDC dc, int x, int y) const;

 private:
  int width_;
  int height_;
  base::UniqueBitmap dib_;
  base::UniqueMemoryDc dc_;  // after dib_: deleted first, which lets go of the bitmap
};

class Picture {
 public:
  // From pixels already in memory, kept for the picture's life.
  explicit Picture(pictures::Pixels pixels);
  // From `load`, which decodes it again whenever a new size is asked for: the decoded pixels are
  // let go once a scaled copy is made (the mascot's are a quarter of a MiB, and a window asks for
  // a new size only when its DPI changes).
  explicit Picture(std::function<pictures::Pixels()> load);

  int Width() const noexcept { return width_; }
  int Height() const noexcept { return height_; }
  // The decoded pixels (decoded again if they were let go).
  const pictures::Pixels& Source() const;

  // The picture resampled to width × height; made on the first request for that size and
  // `colorKey`, then kept. With `colorKey` the colour of the bottom-left pixel becomes transparent
  // (how an opaque bitmap is drawn transparently: pictures::ClearKeyColour).
  const ScaledBitmap& Scaled(int width, int height, bool colorKey = false) const;

 private:
  std::function<pictures::Pixels()> load_;  // empty: the pixels are kept
  mutable pictures::Pixels pixels_;
  int width_;
  int height_;
  mutable std::map<std::pair<std::pair<int, int>, bool>, std::unique_ptr<ScaledBitmap>> scaled_;
};

// The pictures of the current module's resources, each decoded once and kept, with its scaled
// copies, for the cache's life. The application keeps one for all its windows.
class PictureCache {
 public:
  PictureCache() = default;
  PictureCache(const PictureCache&) = delete;
  PictureCache& operator=(const PictureCache&) = delete;

  // The same source gives the same shared picture; nullptr for PictureFormat::None. Throws
  // base::Error when the resource is missing or cannot be decoded.
  std::shared_ptr<const Picture> Load(const PictureSource& source);

 private:
  std::map<std::pair<int, std::wstring>, std::shared_ptr<const Picture>> loaded_;
};

}  // namespace ui
