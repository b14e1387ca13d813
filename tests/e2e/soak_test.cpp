#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>

#include "app/application.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/di/container.h"
#include "engine/di/context.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

std::int64_t EnvNumber(const char* name, std::int64_t fallback) {
  const char* text = std::getenv(name);
  return text && *text ? std::strtoll(text, nullptr, 10) : fallback;
}

long ResidentKiB() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

Infrastructure::ProgressService* FindProgress(app::Application& app) {
  for (auto* context : app.runtime().scene().FindObjectsOfType<engine::di::Context>(true)) {
    if (!context->installed()) continue;
    if (auto* service = context->container().TryResolve<Infrastructure::ProgressService>()) return service;
  }
  return nullptr;
}

// A random finger over the whole screen: strokes of one to four legs, taps on the level buttons
// now and then, pauses between.
std::string RandomFinger(std::int64_t frames, unsigned seed) {
  std::mt19937 random(seed);
  auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  std::ostringstream out;
  auto event = [&](std::int64_t frame, const char* type, int x, int y) {
    out << (out.tellp() > 0 ? "," : "") << "{\"frame\":" << frame << ",\"type\":\"" << type
        << "\",\"x\":" << x << ",\"y\":" << y << "}";
  };
  std::int64_t frame = 5;
  while (frame < frames - 250) {
    if (uniform(0, 99) < 12) {
      const double buttons[][2] = {{rubout_test::kNextX, rubout_test::kNextY},
                                   {rubout_test::kRestartX, rubout_test::kRestartY},
                                   {rubout_test::kHintX, rubout_test::kHintY}};
      const auto& b = buttons[uniform(0, 2)];
      event(frame, "down", static_cast<int>(b[0]), static_cast<int>(b[1]));
      event(frame + 2, "up", static_cast<int>(b[0]), static_cast<int>(b[1]));
      frame += 2;
    } else {
      event(frame, "down", uniform(40, 1040), uniform(250, 2150));
      for (int leg = uniform(1, 4); leg > 0; --leg) {
        frame += uniform(4, 45);
        event(frame, "move", uniform(40, 1040), uniform(250, 2150));
      }
      event(++frame, "up", uniform(40, 1040), uniform(250, 2150));
    }
    frame += uniform(3, 40);
  }
  return out.str();
}

// A long headless run over every level of the order, twice, with a random finger: the level changes
// at fixed intervals as the debug level switcher changes it. RUBOUT_SOAK_FRAMES sets the length
// (scripts/soak runs 100 000 frames under the sanitizers); with RUBOUT_SOAK_MEMORY set, the
// resident memory at the end of each level's turn is printed for the script to compare between the
// two laps. The sanitizers report any fault by ending the process.
TEST(Soak, ARandomFingerOverEveryLevelRunsToTheEndWithoutErrors) {
  const int levelCount = static_cast<int>(rubout_test::ShippedLevels().size());
  ASSERT_GT(levelCount, 0);
  const std::int64_t frames =
      std::max<std::int64_t>(EnvNumber("RUBOUT_SOAK_FRAMES", 3000), 2 * levelCount * 50);
  const bool printMemory = EnvNumber("RUBOUT_SOAK_MEMORY", 0) != 0;
  const std::int64_t perLevel = frames / (2 * levelCount);
  Replay replay;
  replay.AnswerEchoes();
  replay.Input(RandomFinger(frames, static_cast<unsigned>(EnvNumber("RUBOUT_SOAK_SEED", 1))));
  replay.onFrame = [&, levelCount](app::Application& app, std::int64_t i) {
    if (i == 0 || i % perLevel != 0) return;
    const std::int64_t turn = i / perLevel;
    if (printMemory) {
      std::printf("soak: lap %lld level %lld rss %ld KiB\n", static_cast<long long>((turn - 1) / levelCount),
                  static_cast<long long>((turn - 1) % levelCount), ResidentKiB());
      std::fflush(stdout);
    }
    Infrastructure::ProgressService* progress = FindProgress(app);
    ASSERT_NE(progress, nullptr);
    const int index = static_cast<int>(turn % levelCount);
    progress->SetLevelIndex(index);
    progress->SetLevelShowNumber(index + 1);
    auto& levels = app.projectContainer().Resolve<Infrastructure::LevelService>();
    levels.UnloadAllLevels();
    levels.NextLevelCalled();
  };
  ASSERT_TRUE(replay.Run(frames)) << replay.failure;

  std::set<std::string> started;
  for (const auto& e : replay.events)
    if (e.kind == "started") started.insert(e.level);
  EXPECT_EQ(started.size(), static_cast<size_t>(levelCount)) << replay.Story();
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
