#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_29.json"); }

using Ending = rubout_test::SweetAndBomb;

void WatchEnding(Replay& replay, std::int64_t frames, Ending& out) {
  replay.onFrame = [&out, frames](app::Application& app, std::int64_t i) {
    if (i == frames - 1) rubout_test::ReadSweetAndBomb(app, out);
  };
}

// Across the sweet's bare top, clear of both cases: the sweet drops into the cup.
TEST(Level29, AStrokeAboveTheGlassDropsTheSweetIntoTheCup) {
  constexpr std::int64_t kFrames = 300;
  const int at = Position();
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(at);
  replay.OnLevel("Level29", "level_29_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level29, won Level29");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  // The cup's inside spans x -2.4..-0.4 and y -6.4..-4.8.
  EXPECT_NEAR(end.candy.x, -1.4f, 1.0f);
  EXPECT_LT(end.candy.y, -4.8f);
  EXPECT_NE(end.candyLine.find(' '), std::string::npos);
  EXPECT_EQ(end.bombLine, std::string(13, '|'));
  EXPECT_NEAR(end.bomb.y, 1.9f, 0.3f) << "the bomb still hangs";
  EXPECT_FALSE(end.boom);
}

struct Case {
  const char* name;
  std::string events;  // empty: level_29_lose.json
  const char* story;
  bool boom;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Level29Strokes : public testing::TestWithParam<Case> {};

TEST_P(Level29Strokes, EndAsTheyShould) {
  constexpr std::int64_t kFrames = 300;
  const Case& c = GetParam();
  const int at = Position();
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level29", c.events, "level_29_lose.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), c.story);
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(end.boom, c.boom);
  EXPECT_NEAR(end.candy.y, 1.0f, 0.3f) << "the sweet still hangs";
  EXPECT_EQ(end.candyLine, std::string(16, '|'));
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, Level29Strokes,
    testing::Values(
        // Across the bomb's bare end: the bomb drops onto the floor and blows up.
        Case{"BombsBareEnd", "", "started Level29, failed Level29", true},
        // Straight across both lines through both cases: the glass blocks it, and both lines come
        // back whole at finger-up.
        Case{"ThroughTheGlass", rubout_test::Stroke(30, 240, 1420, 840, 1420, 20), "started Level29", false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

// With a hint only the marked links at the top of the sweet's line can be cut: the win's stroke
// takes just those two, and the hinted level is won.
TEST(Level29, WithAHintOnlyTheMarkedLinksAreCut) {
  constexpr std::int64_t kFrames = 600;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level29", "level_29_hint.json");
  std::string candyLine;
  bool wonWithHint = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i != kFrames - 1) return;
    candyLine = rubout_test::RopeLinks(app, "CandyLine");
    wonWithHint = rubout_test::RopeWonWithHint(app);
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level29, restart Level29, started Level29, won Level29");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(candyLine, "|  |||||||||||||");
  EXPECT_TRUE(wonWithHint);
}

}  // namespace
