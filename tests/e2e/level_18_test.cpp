/*
 * Plays level 18 three times from prepared input: a win, a loss and a win after a hint. Each test
 * picks the position, the input and what to sample before it calls Run, since the sampling happens
 * while the frames go by. The samples land in local variables, which are checked after the run
 * together with the replay's story and logs.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/polygon_collider2d.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_18.json"); }

// Where the water is: drops inside the glass and drops on the table right of it.
struct Water {
  int inGlass = 0, onTheRight = 0, total = 0;
};

// The two regions don't overlap, so a drop counts for one at most: at (-2, -4) it is in the glass,
// at (1, -4) on the right, and at (-0.65, -4) it adds to the total alone. Without a water object
// every count stays zero.
Water CountWater(app::Application& app) {
  Water w;
  engine::GameObject* water = LevelPart(app, "Water");
  if (!water) return w;
  for (const auto& drop : water->children()) {
    const engine::Vec3 p = drop->transform().position();
    ++w.total;
    // The glass's inside spans x -3.08..-0.72 above its base at y -5.07.
    if (p.x > -3.08f && p.x < -0.72f && p.y > -5.1f && p.y < -2.0f) ++w.inGlass;
    if (p.x > -0.6f && p.y < -3.0f) ++w.onTheRight;
  }
  return w;
}

// -1 means the plug was not found, which keeps it apart from 0, a collider with no paths left.
int PlugPaths(app::Application& app, const std::string& plug) {
  engine::GameObject* o = LevelPart(app, plug);
  return o ? o->GetComponent<engine::PolygonCollider2D>()->pathCount() : -1;
}

TEST(Level18, RubbingOutTheLeftPlugPoursTheWaterIntoTheGlass) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level18", "level_18_win.json");
  Water atWin;
  // Starting at -1 matters: from 0, the check for an erased left plug would pass even if the
  // sample was never taken.
  int leftPaths = -1, rightPaths = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) {
      atWin = CountWater(app);
      leftPaths = PlugPaths(app, "LeftPlug");
      rightPaths = PlugPaths(app, "RightPlug");
    }
  };
  ASSERT_TRUE(replay.Run(400)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level18, won Level18");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  // The total also proves that the sample was taken, as an untouched Water would pass the check
  // for no drops on the right.
  EXPECT_EQ(atWin.total, 50);
  EXPECT_GE(atWin.inGlass, 20) << "the glass wins with twenty drops in it";
  EXPECT_EQ(atWin.onTheRight, 0) << "no drop reached the power strip";
  EXPECT_EQ(leftPaths, 0) << "the touched plug dropped out whole";
  EXPECT_EQ(rightPaths, 1);
}

TEST(Level18, RubbingOutTheRightPlugPoursTheWaterOntoThePowerStripAndLoses) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level18", "level_18_lose.json");
  bool sparks = false;
  Water atFail;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Overwritten on each frame that has the object, so the check sees its last state, not whether
    // it was ever on.
    if (engine::GameObject* s = LevelPart(app, "Sparks")) sparks = s->activeSelf();
    if (replay.Count("failed") == 1 && i == replay.FirstFrame("failed") + 1) atFail = CountWater(app);
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level18, failed Level18");
  EXPECT_FALSE(replay.SdkLogHas("level_completed")) << replay.SdkLog();
  // After the loss the saved index still equals the position the replay started from.
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(sparks) << "the fail zone's result shows the sparks";
  EXPECT_GT(atFail.onTheRight, 0);
  EXPECT_EQ(atFail.inGlass, 0);
}

TEST(Level18, WithAHintTheMarkedLeftPlugIsWipedAndTheGlassFills) {
  const int at = Position();
  ASSERT_GE(at, 0);
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level18", "level_18_hint.json");
  rubout_test::HintWatcher hints;
  Water atWin;
  rubout_test::WatchHintedCopy(replay, hints, [&](app::Application& app) { atWin = CountWater(app); });
  ASSERT_TRUE(replay.Run(700)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level18, restart Level18, started Level18, won Level18");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  // The level starts twice in this run, but only one completion may be logged.
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_TRUE(hints.waited);
  EXPECT_GE(atWin.inGlass, 20);
  EXPECT_EQ(atWin.onTheRight, 0);
}

}  // namespace
