#include "pictures/resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

namespace pictures {
namespace {

using std::size_t;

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
  CheckPixels(source);
  const size_t outCount = PixelCount(width, height);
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

}  // namespace pictures
