#pragma once

#include <cstdint>

namespace engine {

// The engine's random source; seedable so that runs repeat.
class Random {
 public:
  static void Seed(std::uint64_t seed);
  // Integer in [min, max); returns min when max <= min.
  static int Range(int min, int max);
  // Float in [min, max].
  static float Range(float min, float max);
  static float Value();
};

}  // namespace engine
