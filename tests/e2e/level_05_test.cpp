#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::PxX;
using rubout_test::PxY;
using rubout_test::Replay;

// What the level looks like on the last frame of a run.
using Ending = rubout_test::SweetAndBomb;

void WatchEnding(Replay& replay, std::int64_t frames, Ending& out) {
  replay.onFrame = [&out, frames](app::Application& app, std::int64_t i) {
    if (i == frames - 1) rubout_test::ReadSweetAndBomb(app, out);
  };
}

// Links still hanging in a line read by RopeLinks.
int Whole(const std::string& line) { return static_cast<int>(std::ranges::count(line, '|')); }

TEST(Level05, CuttingTheSweetsRopeDropsItIntoTheCupAndLeavesTheBombHanging) {
  constexpr std::int64_t kFrames = 300;
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(4);
  replay.OnLevel("Level05", "level_05_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level05, won Level05");
  EXPECT_TRUE(replay.LevelCompletedLogged(5)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 5);
  EXPECT_EQ(replay.Errors(), "");

  // The cup's inside spans x -2.8..-0.8 and y -6.4..-4.8.
  EXPECT_NEAR(end.candy.x, -1.8f, 1.0f);
  EXPECT_LT(end.candy.y, -4.8f);
  EXPECT_LT(Whole(end.candyLine), 14) << "the cut links are gone";
  EXPECT_EQ(Whole(end.bombLine), 14);
  EXPECT_TRUE(end.bombShown);
  EXPECT_FALSE(end.boom);
  EXPECT_NEAR(end.bomb.y, 1.5f, 0.3f) << "the bomb still hangs from its rope";
}

struct LoseCase {
  const char* name;
  std::string events;
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level05Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level05Lose, TheBombHitsTheFloorAndTheLevelIsLost) {
  constexpr std::int64_t kFrames = 300;
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(4);
  replay.OnLevelEventsOr("Level05", GetParam().events, "level_05_lose.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level05, failed Level05");
  EXPECT_FALSE(replay.LevelCompletedLogged(5));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 4);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FALSE(end.bombShown);
  EXPECT_TRUE(end.boom);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Level05Lose,
    testing::Values(LoseCase{"BombRope", ""},
                    // The sweet reaches the cup too, but the bomb goes off before the cup has held it long
                    // enough, and that loss is final.
                    LoseCase{"BothRopes", rubout_test::Stroke(30, PxX(-3.2), PxY(3), PxX(3.2), PxY(3), 30)}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint only the marked links of the sweet's rope can be cut: the same stroke that takes seven
// links without a hint takes just those two, and the hint's playback wins the level.
TEST(Level05, WithAHintOnlyTheMarkedLinksAreCut) {
  constexpr std::int64_t kFrames = 600;
  Replay replay;
  replay.StartAt(4);
  replay.RequestHint();
  replay.OnLevel("Level05", "level_05_hint.json");
  std::string candyLine;
  bool wonWithHint = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i != kFrames - 1) return;
    for (int link = 0; link < 14; ++link) {
      engine::GameObject* object = LevelPart(app, "Ropes/CandyLine/Link" + std::to_string(link));
      candyLine += !object ? '?' : object->activeSelf() ? '|' : ' ';
    }
    wonWithHint = rubout_test::RopeWonWithHint(app);
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level05, restart Level05, started Level05, won Level05");
  EXPECT_TRUE(replay.LevelCompletedLogged(5)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 5);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(candyLine, "||||||  ||||||");
  EXPECT_TRUE(wonWithHint);
}

}  // namespace
