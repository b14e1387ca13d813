// A 600-frame full-size headless run of a level, as `rubout --headless` plays it with the level's
// winning input script: the wall time, then the same run again with the time of each pass of the
// frame (milliseconds a frame; the GPU is waited for at both ends of each pass).
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include <unistd.h>

#include "app/application.h"
#include "app/command_line.h"
#include "engine/core/frame_timers.h"
#include "engine/core/log.h"

namespace {

constexpr int kFrames = 600;
// A run's first level starts at frame 2; the scripts count from the level's start.
constexpr int kLevelStartFrame = 2;

std::filesystem::path TempDir(int level) {
  auto dir = std::filesystem::temp_directory_path() /
             ("rubout_bench_" + std::to_string(level) + "_" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The options of `rubout --headless --seed 1 --frames 600` starting at `level` (1-based) and
// playing its winning script.
bool Prepare(int level, app::CommandLine& options, std::string& error) {
  char name[32];
  std::snprintf(name, sizeof name, "level_%02d_win.json", level);
  const auto script = std::filesystem::path(RUBOUT_SOURCE_DIR) / "tests/e2e/scripts" / name;
  std::ifstream in(script);
  if (!in) {
    error = "cannot read " + script.string();
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  nlohmann::json events = nlohmann::json::parse(text.str(), nullptr, false, true);
  if (events.is_discarded() || !events.contains("events")) {
    error = script.string() + ": not an input script";
    return false;
  }
  for (auto& e : events["events"]) e["frame"] = e["frame"].get<int>() + kLevelStartFrame;

  const auto dir = TempDir(level);
  std::ofstream(dir / "input.json") << events.dump();
  std::ofstream(dir / "prefs.json") << "{\"ClassicLevelIndexKey\":{\"int\":" << level - 1
                                    << "},\"ClassicLevelShowNumKey\":{\"int\":" << level << "}}\n";
  options = {};
  options.headless = true;
  options.frames = kFrames;
  options.seed = 1;
  options.dataDir = dir.string();
  options.inputFile = (dir / "input.json").string();
  return true;
}

// The level's frames run whole; with `passes`, every pass is timed (waiting for the GPU at both
// ends) and the split printed.
void RunLevel(benchmark::State& state, bool passes) {
  const int level = static_cast<int>(state.range(0));
  app::CommandLine options;
  std::string error;
  if (!Prepare(level, options, error)) return state.SkipWithError(error.c_str());
  engine::Log::SetMinimumPrintLevel(engine::LogLevel::Error);
  for (auto _ : state) {
    if (passes) engine::FrameTimers::Start([] { glFinish(); });
    if (app::RunApplication(options) != 0) state.SkipWithError("the run failed");
    if (passes) engine::FrameTimers::Stop();
  }
  if (passes) {
    std::printf("level %d, milliseconds a frame by pass (nested passes are also counted in their parent):\n",
                level);
    for (const engine::FrameTimers::Total& total : engine::FrameTimers::Totals()) {
      const double perFrame = total.seconds * 1000.0 / kFrames;
      state.counters[total.pass] = perFrame;
      std::printf("  %-40s %8.3f  (%ld times, longest %.3f)\n", total.pass.c_str(), perFrame, total.count,
                  total.longest * 1000.0);
    }
    std::fflush(stdout);
  }
  std::filesystem::remove_all(std::filesystem::path(options.dataDir));
}

void HeadlessRun(benchmark::State& state) { RunLevel(state, false); }
BENCHMARK(HeadlessRun)->Arg(1)->Arg(3)->Arg(13)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

void HeadlessRunPasses(benchmark::State& state) { RunLevel(state, true); }
BENCHMARK(HeadlessRunPasses)->Arg(1)->Arg(3)->Arg(13)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
