/*
 * Turns PNG and BMP resources into 32-bit pixels, and those into bitmaps ready for alpha blending.
 * PictureCache::Load gives a new Picture a loader for its resource; the Picture runs it at once to
 * learn its size, and again from Source when the pixels have been dropped. Scaled keeps each
 * result and drops the pixels if a loader can bring them back. Const methods change this state
 * without a lock, so concurrent calls need outside synchronization.
 */
#include "ui/picture.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "base/error.h"
#include "pictures/png.h"
#include "pictures/resample.h"
#include "ui/back_buffer.h"
#include "ui/graphics.h"

namespace ui {
namespace {

// Runs a step of the pictures module; its errors become the layer's one error type.
template <class Step>
auto InLayer(const std::string& what, Step step) -> decltype(step()) {
  // Only pictures::Error is translated; others, such as std::bad_alloc, pass through unchanged.
  try {
    return step();
  } catch (const pictures::Error& e) {
    throw base::Error(what + ": " + e.what(), 0);
  }
}

std::pair<const void*, DWORD> ResourceBytes(const wchar_t* name, const wchar_t* type) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC res = base::Check(::FindResourceW(module, name, type), "FindResourceW");
  HGLOBAL data = base::Check(::LoadResource(module, res), "LoadResource");
  const void* bytes = base::Check(::LockResource(data), "LockResource");
  DWORD size = base::Check(::SizeofResource(module, res), "SizeofResource");
  return {bytes, size};
}

// stb_image rather than WIC: WIC needs COM, and the two would stay loaded for the life of the
// process for two small pictures.
pictures::Pixels LoadPng(const wchar_t* name) {
  auto [bytes, size] = ResourceBytes(name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  return InLayer("picture resource " + base::Narrow(name), [&, bytes = bytes, size = size] {
    return pictures::Premultiplied(
        pictures::DecodePng({static_cast<const std::uint8_t*>(bytes), size}));
  });
}

pictures::Pixels LoadBmp(const wchar_t* name) {
  // LR_CREATEDIBSECTION keeps the resource's own colour format instead of converting it to the
  // display's.
  base::UniqueBitmap bmp(static_cast<HBITMAP>(base::Check(
      ::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
      "LoadImageW(BITMAP)")));
  BITMAP info{};
  base::Check(::GetObjectW(bmp.get(), sizeof info, &info), "GetObjectW");
  pictures::Pixels px;
  px.width = info.bmWidth;
  px.height = std::abs(info.bmHeight);
  px.bgra.resize(InLayer("bitmap resource " + base::Narrow(name),
                         [&] { return pictures::PixelCount(px.width, px.height); }));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = px.width;
  bi.bmiHeader.biHeight = -px.height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  // At 32 bits a row needs no padding, so GetDIBits can fill the vector directly: 3 pixels take 12
  // bytes, where 24-bit rows would pad 9 to 12.
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  base::WindowDc screen(nullptr);
  if (::GetDIBits(screen.get(), bmp.get(), 0, static_cast<UINT>(px.height), px.bgra.data(), &bi,
                  DIB_RGB_COLORS) != px.height) {
    base::ThrowLastError("GetDIBits");
  }
  // A 24-bit bitmap has no alpha, and AlphaBlend would read the unused fourth byte as opacity.
  pictures::MakeOpaque(px);
  return px;
}

}  // namespace

ScaledBitmap::ScaledBitmap(const pictures::Pixels& pixels)
    : width_(pixels.width), height_(pixels.height) {
  // Checked before the copy below, whose length comes from the vector and not from width_ and
  // height_.
  InLayer("scaled picture", [&] { pictures::CheckPixels(pixels); });
  void* bits = nullptr;
  dib_ = CreateDib(width_, height_, &bits);
  std::memcpy(bits, pixels.bgra.data(), pixels.bgra.size() * sizeof(std::uint32_t));
  dc_.reset(base::Check(::CreateCompatibleDC(nullptr), "CreateCompatibleDC"));
  base::Check(::SelectObject(dc_.get(), dib_.get()), "SelectObject");
}

void ScaledBitmap::Draw(HDC dc, int x, int y) const {
  // A constant alpha of 255 leaves the blending to each pixel's alpha, which needs premultiplied
  // colours.
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::GdiAlphaBlend(dc, x, y, width_, height_, dc_.get(), 0, 0, width_, height_, blend);
}

// The sizes are read from pixels_, declared before them and so already filled; the parameter has
// been moved from.
Picture::Picture(pictures::Pixels pixels)
    : pixels_(std::move(pixels)), width_(pixels_.width), height_(pixels_.height) {
  InLayer("picture", [this] { pictures::CheckPixels(pixels_); });
}

// Loading happens here, so a bad resource throws at construction and not at the first draw.
Picture::Picture(std::function<pictures::Pixels()> load) : Picture(load()) {
  load_ = std::move(load);
}

const pictures::Pixels& Picture::Source() const {
  if (pixels_.bgra.empty()) pixels_ = load_();
  return pixels_;
}

const ScaledBitmap& Picture::Scaled(int width, int height, bool colorKey) const {
  auto key = std::make_pair(std::make_pair(width, height), colorKey);
  auto it = scaled_.find(key);
  if (it != scaled_.end()) return *it->second;
  const pictures::Pixels& source = Source();
  const pictures::Pixels scaled = InLayer("scaled picture", [&] {
    if (!colorKey) return pictures::Resample(source, width, height);
    // The key is cleared on a copy, leaving the source intact, and before resampling, which would
    // mix the key colour into its neighbours.
    pictures::Pixels keyed = source;
    pictures::ClearKeyColour(keyed);
    return pictures::Resample(keyed, width, height);
  });
  auto bitmap = std::make_unique<ScaledBitmap>(scaled);
  const ScaledBitmap& ref = *bitmap;
  scaled_.emplace(key, std::move(bitmap));
  // `source` refers to pixels_, so it can be emptied only after the scaling.
  if (load_) pixels_ = {};
  return ref;
}

std::shared_ptr<const Picture> PictureCache::Load(const PictureSource& source) {
  if (source.format == PictureFormat::None || !source.resource) return nullptr;
  // The format is part of the key, so a PNG and a BMP of the same name stay apart.
  auto key = std::make_pair(static_cast<int>(source.format), std::wstring(source.resource));
  auto it = loaded_.find(key);
  if (it != loaded_.end()) return it->second;
  // The loader copies the name because it outlives this call and `key` is moved below. If loading
  // throws, nothing is cached and the next call tries again.
  auto picture = std::make_shared<const Picture>(
      source.format == PictureFormat::Png
          ? std::function<pictures::Pixels()>([name = key.second] { return LoadPng(name.c_str()); })
          : std::function<pictures::Pixels()>(
                [name = key.second] { return LoadBmp(name.c_str()); }));
  loaded_.emplace(std::move(key), picture);
  return picture;
}

}  // namespace ui
