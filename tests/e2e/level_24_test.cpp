#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::PxX;
using rubout_test::PxY;
using rubout_test::Replay;
using rubout_test::RopeLinks;

int Position() { return rubout_test::LevelPosition("levels/level_24.json"); }

bool Completed(app::Application& app, const std::string& path) {
  engine::GameObject* object = LevelPart(app, path);
  auto* goal = object ? object->GetComponent<CheckRigidbodiesNumPuzzle>() : nullptr;
  return goal && goal->IsCompleted();
}

// What the level looks like on a run's last frame.
struct Ending : rubout_test::SweetAndBomb {
  bool cupDone = false, bellDone = false, waves = false;
  std::string ballLine;
};

void WatchEnding(Replay& replay, std::int64_t frames, Ending& out) {
  replay.onFrame = [&out, frames](app::Application& app, std::int64_t i) {
    engine::GameObject* waves = LevelPart(app, "Bell/Waves");
    if (waves && waves->activeSelf()) out.waves = true;
    if (i != frames - 1 || !rubout_test::ReadSweetAndBomb(app, out)) return;
    out.cupDone = Completed(app, "Cup/Inside");
    out.bellDone = Completed(app, "Bell");
    out.ballLine = RopeLinks(app, "BallLine");
  };
}

// One stroke below the bomb cuts both long lines: the sweet lands in the cup, the ball strikes the
// bell, and only with both goals done is the level won.
TEST(Level24, OneStrokeBelowTheBombFillsTheCupAndRingsTheBell) {
  constexpr std::int64_t kFrames = 300;
  const int at = Position();
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(at);
  replay.OnLevel("Level24", "level_24_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level24, won Level24");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(end.cupDone);
  EXPECT_TRUE(end.bellDone);
  EXPECT_TRUE(end.waves) << "the bell rang";
  // The cup's inside spans x -4..-2 and y -6.4..-4.8.
  EXPECT_NEAR(end.candy.x, -3.0f, 1.0f);
  EXPECT_LT(end.candy.y, -4.8f);
  EXPECT_EQ(end.bombLine, "|||||");
  EXPECT_NE(end.candyLine.find(' '), std::string::npos);
  EXPECT_NE(end.ballLine.find(' '), std::string::npos);
  EXPECT_NEAR(end.bomb.y, 4.2f, 0.1f) << "the bomb still hangs from its rope";
  EXPECT_FALSE(end.boom);
}

struct LoseCase {
  const char* name;
  std::string events;  // empty: level_24_lose.json
  bool cupDone, bellDone, boom;
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level24Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level24Lose, TheLevelIsLost) {
  constexpr std::int64_t kFrames = 420;
  const LoseCase& c = GetParam();
  const int at = Position();
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level24", c.events, "level_24_lose.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level24, failed Level24");
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(end.cupDone, c.cupDone);
  EXPECT_EQ(end.bellDone, c.bellDone);
  EXPECT_EQ(end.boom, c.boom);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, Level24Lose,
    testing::Values(
        // Through all three lines: the bomb reaches the floor first and that loss is final.
        LoseCase{"ThroughTheBombsLine", "", false, false, true},
        // Only the sweet's line: the cup is filled, but the rope takes no second stroke, so the ball
        // never falls and the bell's countdown runs out.
        LoseCase{"OnlyTheSweet", rubout_test::Stroke(30, PxX(-4), PxY(1.6), PxX(-2), PxY(1.6), 20), true,
                 false, false},
        // Only the ball's line: the bell rings, but the sweet's cup is left empty.
        LoseCase{"OnlyTheBall", rubout_test::Stroke(30, PxX(1.8), PxY(1.6), PxX(3.4), PxY(1.6), 20), false,
                 true, false}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint only the marked links can be cut: the win's stroke takes just one link of each long
// line, and the hinted level is won.
TEST(Level24, WithAHintOnlyTheMarkedLinksAreCut) {
  constexpr std::int64_t kFrames = 620;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level24", "level_24_hint.json");
  std::string candyLine, ballLine;
  bool wonWithHint = false, bellDone = false, cupDone = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i != kFrames - 1) return;
    candyLine = RopeLinks(app, "CandyLine");
    ballLine = RopeLinks(app, "BallLine");
    wonWithHint = rubout_test::RopeWonWithHint(app);
    cupDone = Completed(app, "Cup/Inside");
    bellDone = Completed(app, "Bell");
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level24, restart Level24, started Level24, won Level24");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(candyLine, "||||||||||| ||");
  EXPECT_EQ(ballLine, "||||||||||| ||");
  EXPECT_TRUE(wonWithHint);
  EXPECT_TRUE(cupDone);
  EXPECT_TRUE(bellDone);
}

}  // namespace
