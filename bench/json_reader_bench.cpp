// Reading an input script of N pointer events, the longest JSON the game reads: the shared reader
// (tree and duplicate-key check) alone, and the whole script load on top of it. Both must grow
// linearly with N: the time per event (items_per_second) stays flat from 10^4 to 10^6.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/assets/json_file.h"
#include "engine/input/input_script.h"

namespace {

std::string Script(std::int64_t events) {
  std::string text = "{\"events\": [\n";
  for (std::int64_t i = 0; i < events; ++i) {
    const char* type = i == 0 ? "down" : i + 1 == events ? "up" : "move";
    text += (i ? ",\n" : "") + std::string("  {\"frame\": ") + std::to_string(i) + ", \"type\": \"" + type +
            "\", \"x\": " + std::to_string(100 + i % 800) + ".5, \"y\": " + std::to_string(300 + i % 1500) +
            "}";
  }
  return text + "\n]}\n";
}

void BM_ReadJson(benchmark::State& state) {
  const std::string text = Script(state.range(0));
  for (auto _ : state) {
    std::vector<std::string> errors;
    auto doc = engine::JsonFile::Parse(text, "bench.json", errors);
    benchmark::DoNotOptimize(doc.get());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_ReadJson)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

void BM_LoadInputScript(benchmark::State& state) {
  const std::string text = Script(state.range(0));
  for (auto _ : state) {
    std::string error;
    auto script = engine::InputScript::Parse(text, "bench.json", &error);
    if (!script) state.SkipWithError(error.c_str());
    benchmark::DoNotOptimize(script);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadInputScript)->RangeMultiplier(10)->Range(10'000, 1'000'000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
