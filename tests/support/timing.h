// The worker's cycle at a fraction of its real length: the benchmark and the real-time tests run
// many cycles of the real worker in little time.
#pragma once

#include <chrono>

#include "engine/worker.h"

namespace tizmo_test {

inline engine::Timing ScaledTiming(double factor) {
  const auto scale = [factor](std::chrono::microseconds d) {
    return std::chrono::microseconds{
        static_cast<std::chrono::microseconds::rep>(static_cast<double>(d.count()) * factor)};
  };
  const engine::Timing normal;
  return {scale(normal.waitAfterKeys), scale(normal.shortFlash), scale(normal.longFlash)};
}

}  // namespace tizmo_test
