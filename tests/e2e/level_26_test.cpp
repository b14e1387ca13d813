#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "game/geometry/sliced_object.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::PxX;
using rubout_test::PxY;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_26.json"); }

// The basket's inside spans x -1.2..2.4 and its floor is at y -6.4; the bombs start on the log at
// y 4.
bool InBasket(engine::Vec3 p) { return p.x > -1.3f && p.x < 2.5f && p.y < -4.5f && p.y > -6.5f; }

struct Ending {
  engine::Vec3 dart, left, right;
  int pieces = -1;
};

void WatchEnding(Replay& replay, std::int64_t frames, Ending& out) {
  replay.onFrame = [&out, frames](app::Application& app, std::int64_t i) {
    if (i != frames - 1) return;
    engine::GameObject* dart = LevelPart(app, "Dart");
    engine::GameObject* left = LevelPart(app, "LeftBomb");
    engine::GameObject* right = LevelPart(app, "RightBomb");
    if (!dart || !left || !right) return;
    out.dart = dart->transform().position();
    out.left = left->transform().position();
    out.right = right->transform().position();
    out.pieces = static_cast<int>(app.runtime().scene().FindObjectsOfType<SlicedObject>().size());
  };
}

// Two cuts centred just clear of the dart free its narrow piece, which carries the dart into the
// basket; the bombs stay where they lie.
TEST(Level26, NarrowCutsBesideTheDartDropItIntoTheBasketAndLeaveTheBombs) {
  constexpr std::int64_t kFrames = 360;
  const int at = Position();
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(at);
  replay.OnLevel("Level26", "level_26_win.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level26, won Level26");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(InBasket(end.dart)) << end.dart.x << ", " << end.dart.y;
  EXPECT_NEAR(end.left.y, 4.0f, 0.1f);
  EXPECT_NEAR(end.right.y, 4.0f, 0.1f);
  // One piece came away, the dart's; the ends stay in their straps.
  EXPECT_EQ(end.pieces, 1);
}

struct LoseCase {
  const char* name;
  std::string events;  // empty: level_26_lose.json
  bool bombsInBasket;  // otherwise the left bomb ends on the floor
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level26Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level26Lose, ABombFallsAndTheLevelIsLost) {
  constexpr std::int64_t kFrames = 360;
  const LoseCase& c = GetParam();
  const int at = Position();
  Replay replay;
  Ending end;
  WatchEnding(replay, kFrames, end);
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level26", c.events, "level_26_lose.json");
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level26, failed Level26");
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  if (c.bombsInBasket) {
    EXPECT_TRUE(InBasket(end.left)) << end.left.x << ", " << end.left.y;
    EXPECT_TRUE(InBasket(end.right)) << end.right.x << ", " << end.right.y;
  } else {
    EXPECT_LT(end.left.y, -6.0f) << "on the floor";
    EXPECT_FALSE(InBasket(end.left));
    EXPECT_NEAR(end.right.y, 4.0f, 0.1f);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Level26Lose,
    testing::Values(
        // The cuts that win the plain dart log: the dart's piece takes both bombs down with it.
        LoseCase{"WideCuts", "", true},
        // A cut right under the left bomb: it drops through the gap onto the floor.
        LoseCase{"UnderABomb", rubout_test::Stroke(30, PxX(-2.2), PxY(3.5), PxX(-2.2), PxY(0.8), 20), false}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint both narrow cuts are marked as one outline and the dart's piece hangs until the
// outline is wiped; then it falls into the basket and the hinted level is won.
TEST(Level26, WithAHintTheNarrowCutsAreMarked) {
  constexpr std::int64_t kFrames = 660;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level26", "level_26_hint.json");
  rubout_test::HintWatcher hints;
  Ending end;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    hints.Observe(app, i);
    if (i == kFrames - 1) {
      if (engine::GameObject* dart = LevelPart(app, "Dart")) end.dart = dart->transform().position();
      if (engine::GameObject* bomb = LevelPart(app, "LeftBomb")) end.left = bomb->transform().position();
      if (engine::GameObject* bomb = LevelPart(app, "RightBomb")) end.right = bomb->transform().position();
    }
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level26, restart Level26, started Level26, won Level26");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(hints.shown);
  EXPECT_GE(hints.wonFrame, 0);
  EXPECT_TRUE(InBasket(end.dart)) << end.dart.x << ", " << end.dart.y;
  EXPECT_NEAR(end.left.y, 4.0f, 0.1f);
  EXPECT_NEAR(end.right.y, 4.0f, 0.1f);
}

}  // namespace
