/*
 * Draws integers and floats from one shared generator with a fixed starting seed, so a run repeats
 * only when both the seed and the order of calls do.
 */
#include "engine/core/random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen(0x5eed);
  return gen;
}
}  // namespace

void Random::Seed(std::uint64_t seed) { Generator().seed(seed); }

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // Rejection sampling keeps the draw unbiased and identical on every standard library.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
  // The largest multiple of span that fits. For span 10 the top 6 values are redrawn, leaving each
  // remainder equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t draw;
  do {
    draw = Generator()();
  } while (draw >= limit);
  return static_cast<int>(min + static_cast<std::int64_t>(draw % span));
}

// Keeps the top 24 bits, which a float holds exactly, so the result stays below 1.
float Random::Value() { return static_cast<float>(Generator()() >> 40) / static_cast<float>(1ull << 24); }

float Random::Range(float min, float max) { return min + (max - min) * Value(); }

}  // namespace engine
