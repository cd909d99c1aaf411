#include "ui/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "ui/back_buffer.h"
#include "ui/error.h"
#include "ui/png_decoder.h"

namespace ui {
namespace {

// Larger pictures than this are refused before any size arithmetic can overflow (the decoder's
// limit, so that what it decodes fits).
constexpr int kMaxSide = kPngMaxSide;

void CheckSize(int width, int height) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) {
    throw Error("picture size out of range", 0);
  }
}

size_t PixelCount(int width, int height) {
  CheckSize(width, height);
  return static_cast<size_t>(width) * static_cast<size_t>(height);
}

std::pair<const void*, DWORD> ResourceBytes(const wchar_t* name, const wchar_t* type) {
  HMODULE module = ::GetModuleHandleW(nullptr);
  HRSRC res = Check(::FindResourceW(module, name, type), "FindResourceW");
  HGLOBAL data = Check(::LoadResource(module, res), "LoadResource");
  const void* bytes = Check(::LockResource(data), "LockResource");
  DWORD size = Check(::SizeofResource(module, res), "SizeofResource");
  return {bytes, size};
}

// Our own decoder rather than WIC: WIC needs COM, and the two would stay loaded for the life of the
// process for two small pictures.
Pixels LoadPng(const wchar_t* name) {
  auto [bytes, size] = ResourceBytes(name, MAKEINTRESOURCEW(10) /* RT_RCDATA */);
  PngImage image;
  try {
    image = DecodePng({static_cast<const std::uint8_t*>(bytes), size});
  } catch (const PngError& e) {
    throw Error("picture resource " + Narrow(name) + ": " + e.what(), 0);
  }
  Pixels px;
  px.width = image.width;
  px.height = image.height;
  px.bgra = PremultipliedBgra(image);
  return px;
}

Pixels LoadBmp(const wchar_t* name) {
  UniqueBitmap bmp(static_cast<HBITMAP>(Check(
      ::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION),
      "LoadImageW(BITMAP)")));
  BITMAP info{};
  Check(::GetObjectW(bmp.get(), sizeof info, &info), "GetObjectW");
  Pixels px;
  px.width = info.bmWidth;
  px.height = std::abs(info.bmHeight);
  px.bgra.resize(PixelCount(px.width, px.height));
  BITMAPINFO bi{};
  bi.bmiHeader.biSize = sizeof bi.bmiHeader;
  bi.bmiHeader.biWidth = px.width;
  bi.bmiHeader.biHeight = -px.height;  // top-down
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 32;
  bi.bmiHeader.biCompression = BI_RGB;
  WindowDc screen(nullptr);
  if (::GetDIBits(screen.get(), bmp.get(), 0, static_cast<UINT>(px.height), px.bgra.data(), &bi,
                  DIB_RGB_COLORS) != px.height) {
    ThrowLastError("GetDIBits");
  }
  for (std::uint32_t& p : px.bgra) p |= 0xFF000000u;  // a 24-bit bitmap is opaque
  return px;
}

// Mitchell–Netravali cubic (B = C = 1/3): smooth, with little ringing.
double Mitchell(double x) {
  constexpr double B = 1.0 / 3.0, C = 1.0 / 3.0;
  x = std::fabs(x);
  if (x < 1.0) {
    return ((12 - 9 * B - 6 * C) * x * x * x + (-18 + 12 * B + 6 * C) * x * x + (6 - 2 * B)) / 6;
  }
  if (x < 2.0) {
    return ((-B - 6 * C) * x * x * x + (6 * B + 30 * C) * x * x + (-12 * B - 48 * C) * x +
            (8 * B + 24 * C)) /
           6;
  }
  return 0.0;
}

struct Taps {
  int first = 0;
  std::vector<float> weights;
};

// For each destination index, the source indices it draws from and their normalised weights. When
// shrinking, the filter is widened by the factor so every source pixel contributes (an average
// over the footprint); when enlarging it interpolates.
std::vector<Taps> MakeTaps(int src, int dst) {
  const double scale = static_cast<double>(dst) / src;
  const double filterScale = std::min(1.0, scale);
  const double support = 2.0 / filterScale;
  std::vector<Taps> taps(static_cast<size_t>(dst));
  for (int i = 0; i < dst; ++i) {
    const double center = (i + 0.5) / scale - 0.5;
    int lo = static_cast<int>(std::ceil(center - support));
    int hi = static_cast<int>(std::floor(center + support));
    lo = std::max(lo, 0);
    hi = std::min(hi, src - 1);
    Taps& t = taps[static_cast<size_t>(i)];
    t.first = lo;
    double sum = 0.0;
    for (int j = lo; j <= hi; ++j) {
      double w = Mitchell((j - center) * filterScale);
      t.weights.push_back(static_cast<float>(w));
      sum += w;
    }
    if (sum == 0.0) {  // can only happen at a degenerate edge: take the nearest pixel
      t.first = std::clamp(static_cast<int>(std::lround(center)), 0, src - 1);
      t.weights.assign(1, 1.0f);
    } else {
      for (float& w : t.weights) w = static_cast<float>(w / sum);
    }
  }
  return taps;
}

}  // namespace

Pixels Resample(const Pixels& source, int width, int height) {
  CheckSize(source.width, source.height);
  const size_t outCount = PixelCount(width, height);
  if (source.bgra.size() != PixelCount(source.width, source.height)) {
    throw Error("picture pixel buffer has the wrong size", 0);
  }
  if (width == source.width && height == source.height) return source;

  const std::vector<Taps> xs = MakeTaps(source.width, width);
  const std::vector<Taps> ys = MakeTaps(source.height, height);

  // Horizontal pass into floats (4 channels), then vertical pass with rounding and clamping.
  std::vector<float> mid(static_cast<size_t>(width) * static_cast<size_t>(source.height) * 4);
  for (int y = 0; y < source.height; ++y) {
    const std::uint32_t* row = &source.bgra[static_cast<size_t>(y) * source.width];
    float* out = &mid[static_cast<size_t>(y) * width * 4];
    for (int x = 0; x < width; ++x) {
      const Taps& t = xs[static_cast<size_t>(x)];
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        std::uint32_t p = row[static_cast<size_t>(t.first) + k];
        float w = t.weights[k];
        for (int c = 0; c < 4; ++c) acc[c] += w * static_cast<float>((p >> (8 * c)) & 0xFF);
      }
      std::memcpy(out + static_cast<size_t>(x) * 4, acc, sizeof acc);
    }
  }

  Pixels result;
  result.width = width;
  result.height = height;
  result.bgra.resize(outCount);
  for (int y = 0; y < height; ++y) {
    const Taps& t = ys[static_cast<size_t>(y)];
    for (int x = 0; x < width; ++x) {
      float acc[4] = {0, 0, 0, 0};
      for (size_t k = 0; k < t.weights.size(); ++k) {
        const float* p = &mid[((static_cast<size_t>(t.first) + k) * width + x) * 4];
        float w = t.weights[k];
        for (int c = 0; c < 4; ++c) acc[c] += w * p[c];
      }
      // Premultiplied: no colour channel may exceed alpha.
      int a = std::clamp(static_cast<int>(std::lround(acc[3])), 0, 255);
      std::uint32_t px = static_cast<std::uint32_t>(a) << 24;
      for (int c = 0; c < 3; ++c) {
        int v = std::clamp(static_cast<int>(std::lround(acc[c])), 0, a);
        px |= static_cast<std::uint32_t>(v) << (8 * c);
      }
      result.bgra[static_cast<size_t>(y) * width + x] = px;
    }
  }
  return result;
}

ScaledBitmap::ScaledBitmap(const Pixels& pixels) : width_(pixels.width), height_(pixels.height) {
  const size_t count = PixelCount(width_, height_);
  if (pixels.bgra.size() != count) throw Error("picture pixel buffer has the wrong size", 0);
  void* bits = nullptr;
  dib_ = CreateDib(width_, height_, &bits);
  std::memcpy(bits, pixels.bgra.data(), count * sizeof(std::uint32_t));
  dc_.reset(Check(::CreateCompatibleDC(nullptr), "CreateCompatibleDC"));
  Check(::SelectObject(dc_.get(), dib_.get()), "SelectObject");
}

void ScaledBitmap::Draw(HDC dc, int x, int y) const {
  BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  ::GdiAlphaBlend(dc, x, y, width_, height_, dc_.get(), 0, 0, width_, height_, blend);
}

Picture::Picture(Pixels pixels) : pixels_(std::move(pixels)) {
  if (pixels_.bgra.size() != PixelCount(pixels_.width, pixels_.height)) {
    throw Error("picture pixel buffer has the wrong size", 0);
  }
}

std::shared_ptr<const Picture> Picture::Load(const PictureSource& source) {
  if (source.format == PictureFormat::None || !source.resource) return nullptr;
  static std::map<std::pair<int, std::wstring>, std::shared_ptr<const Picture>> loaded;
  auto key = std::make_pair(static_cast<int>(source.format), std::wstring(source.resource));
  auto it = loaded.find(key);
  if (it != loaded.end()) return it->second;
  auto picture = std::make_shared<const Picture>(
      source.format == PictureFormat::Png ? LoadPng(source.resource) : LoadBmp(source.resource));
  loaded.emplace(std::move(key), picture);
  return picture;
}

const ScaledBitmap& Picture::Scaled(int width, int height, bool colorKey) const {
  auto key = std::make_pair(std::make_pair(width, height), colorKey);
  auto it = scaled_.find(key);
  if (it != scaled_.end()) return *it->second;
  Pixels src = pixels_;
  if (colorKey) {
    const std::uint32_t key = src.bgra[static_cast<size_t>(src.height - 1) * src.width];
    for (std::uint32_t& p : src.bgra) {
      if (p == key) p = 0;  // fully transparent, premultiplied
    }
  }
  auto bitmap = std::make_unique<ScaledBitmap>(Resample(src, width, height));
  const ScaledBitmap& ref = *bitmap;
  scaled_.emplace(key, std::move(bitmap));
  return ref;
}

}  // namespace ui
