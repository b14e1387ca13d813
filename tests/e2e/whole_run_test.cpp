#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

// "levels/level_07.json" -> "Level07", the root name every level file gives its level.
std::string LevelName(const std::string& file) {
  const std::string stem = std::filesystem::path(file).stem().string();
  return "Level" + stem.substr(stem.rfind('_') + 1);
}

// The levels won so far, in order.
std::vector<std::string> Wins(const Replay& replay) {
  std::vector<std::string> out;
  for (const auto& e : replay.events)
    if (e.kind == "won") out.push_back(e.level);
  return out;
}

// From a fresh data folder, the player wins every level of the order, taps Next after each win,
// leaves the game after the seventh and comes back, finishes the lap and plays on: after the lap
// the order resumes at position 20 modulo the level count.
TEST(WholeRun, EveryLevelInOrderAcrossTheLapWithARestartInTheMiddle) {
  const std::vector<std::string> order = rubout_test::LevelFilesInOrder();
  const int levelCount = static_cast<int>(order.size());
  ASSERT_GT(levelCount, 7);
  Replay replay;
  for (const std::string& file : order) {
    const std::string script = std::filesystem::path(file).stem().string() + "_win.json";
    if (std::filesystem::exists(std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "tests/e2e/scripts" / script))
      replay.OnLevel(LevelName(file), script);
  }
  replay.TapNextAfterWins(150);

  // First sitting: levels 1 to 7.
  ASSERT_TRUE(replay.RunUntil(9000, [&] { return replay.Count("won") == 7; })) << replay.failure;
  ASSERT_EQ(replay.Count("won"), 7) << replay.Story();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 7);
  EXPECT_EQ(replay.Pref("ClassicLevelShowNumKey"), 8);
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), 0);

  // Second sitting: the application starts again at level 8, plays to the end of the lap and on.
  const std::size_t firstSitting = replay.events.size();
  const int resume = 20 % levelCount;  // position 20 of the order, modulo its length
  const int wantedWins = levelCount + 1;
  ASSERT_TRUE(replay.RunUntil(800 * levelCount, [&] { return replay.Count("won") == wantedWins; }))
      << replay.failure;
  ASSERT_GT(replay.events.size(), firstSitting);
  EXPECT_EQ(replay.events[firstSitting].kind + " " + replay.events[firstSitting].level,
            "started " + LevelName(order[7]));

  std::vector<std::string> expected;
  for (const std::string& file : order) expected.push_back(LevelName(file));
  expected.push_back(LevelName(order[resume]));
  EXPECT_EQ(Wins(replay), expected) << replay.Story();
  EXPECT_EQ(replay.Count("failed"), 0) << replay.Story();

  for (int shown = 1; shown <= wantedWins; ++shown) EXPECT_TRUE(replay.LevelCompletedLogged(shown)) << shown;
  // Where position 20 is the last of the order, its win ends the next lap too.
  const bool resumedOnTheLast = resume + 1 == levelCount;
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), resumedOnTheLast ? 2 : 1);
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), resumedOnTheLast ? 20 : resume + 1);
  EXPECT_EQ(replay.Pref("ClassicLevelShowNumKey"), wantedWins + 1);
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
