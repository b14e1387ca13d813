// The picture work of a held frame: one move of the stroke marked on the coverage grid of a 4 by
// 4 unit picture (about 1,600 cells), and the grid built at level start.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/elements/coverage_grid.h"

namespace {

std::vector<AreaItem> PictureGrid() {
  std::vector<AreaItem> areas;
  auto inside = [](engine::Vec2 p) { return p.x * p.x + p.y * p.y <= 2.2f * 2.2f; };
  CoverageGrid::Build(areas, {-2, -2}, {2, 2}, inside, engine::Bounds({0, 0, 0}, {4, 4, 0}), "bench");
  return areas;
}

// A fast finger: a move of over three units in a frame, so four samples against every cell.
void BM_MarkHeldMove(benchmark::State& state) {
  std::vector<AreaItem> areas = PictureGrid();
  float x = -1.5f;
  for (auto _ : state) {
    int marked = CoverageGrid::MarkMove(areas, TouchPhase::Moved, {x, -1.5f}, {x + 1.5f, 1.5f});
    benchmark::DoNotOptimize(marked);
    CoverageGrid::Reset(areas);
  }
  state.counters["cells"] = static_cast<double>(areas.size());
}
BENCHMARK(BM_MarkHeldMove);

void BM_BuildPictureGrid(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<AreaItem> areas = PictureGrid();
    benchmark::DoNotOptimize(areas.data());
  }
}
BENCHMARK(BM_BuildPictureGrid);

}  // namespace

BENCHMARK_MAIN();
