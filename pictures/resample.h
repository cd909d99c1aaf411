// Resampling premultiplied pictures to another size, once per size (never in a paint).
#pragma once

#include "pictures/pixels.h"

namespace pictures {

// Resamples to width × height with a separable Mitchell–Netravali filter that averages over the
// whole source footprint when shrinking and interpolates smoothly when enlarging. The result stays
// premultiplied (no colour above its alpha). Throws Error for a size out of range or a buffer that
// does not match its size.
Pixels Resample(const Pixels& source, int width, int height);

}  // namespace pictures
