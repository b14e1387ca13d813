/*
 * Times convex decomposition and triangulation of one outline at growing vertex counts, on a wavy
 * ring and on a ring dented at every other vertex. A shape function builds the outline once,
 * before the timed loop, so the loop measures the geometry call and the freeing of its result. The
 * two templates take the shape as a function pointer, and thin wrappers give each pairing its own
 * benchmark name.
 */
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/physics/polygon_decomposition.h"

namespace {

// A wavy, concave blob like an erasable after a few strokes.
engine::PolygonPaths Blob(int vertices) {
  std::vector<engine::Vec2> ring;
  for (int i = 0; i < vertices; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(vertices);
    // The radius stays between 2.9 and 5.1, so the ring never reaches the centre. With 20 vertices
    // the 23-wave ripple is sampled too coarsely and shows up as three waves.
    float r = 4.0f + 0.8f * std::sin(7.0f * a) + 0.3f * std::sin(23.0f * a);
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return {ring};
}

// Every other vertex dented, as a picture's jagged outline: the worst case for a sweep over the
// outline's turns.
engine::PolygonPaths JaggedRing(int vertices) {
  std::vector<engine::Vec2> ring;
  for (int i = 0; i < vertices; ++i) {
    float a = 2.0f * engine::kPi * static_cast<float>(i) / static_cast<float>(vertices);
    // Radii alternate 1.5, 1.55. The counts used are even, which keeps the alternation across the
    // seam; an odd count would put two 1.5 vertices side by side there.
    float r = 1.5f + ((i % 2) ? 0.05f : 0.0f);
    ring.push_back({r * std::cos(a), r * std::sin(a)});
  }
  return {ring};
}

void Decompose(benchmark::State& state, engine::PolygonPaths (*shape)(int)) {
  const engine::PolygonPaths paths = shape(static_cast<int>(state.range(0)));
  // Kept outside the loop so the counter can report the size of the last decomposition; each
  // iteration gets the same input.
  size_t polygons = 0;
  for (auto _ : state) {
    engine::ConvexDecomposition d = engine::DecomposeConvex(paths);
    polygons = d.polygons.size();
    benchmark::DoNotOptimize(d);
  }
  state.counters["polygons"] = static_cast<double>(polygons);
}
void BM_DecomposeConvex(benchmark::State& state) { Decompose(state, Blob); }
BENCHMARK(BM_DecomposeConvex)->Arg(20)->Arg(200)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
void BM_DecomposeConvexJagged(benchmark::State& state) { Decompose(state, JaggedRing); }
BENCHMARK(BM_DecomposeConvexJagged)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

void Triangles(benchmark::State& state, engine::PolygonPaths (*shape)(int)) {
  const engine::PolygonPaths paths = shape(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(engine::Triangulate(paths));
}
void BM_Triangulate(benchmark::State& state) { Triangles(state, Blob); }
BENCHMARK(BM_Triangulate)->Arg(20)->Arg(200)->Arg(2000)->Arg(8000)->Unit(benchmark::kMicrosecond);
void BM_TriangulateJagged(benchmark::State& state) { Triangles(state, JaggedRing); }
BENCHMARK(BM_TriangulateJagged)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
