#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/block_area.h"
#include "game/elements/erasable_rope.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int ShownLinks(engine::GameObject& rope) {
  int shown = 0;
  for (auto* link : rope.GetComponentsInChildren<engine::SpriteRenderer>(true))
    shown += link->enabled() ? 1 : 0;
  return shown;
}

TEST(Level11, CuttingTheBareRopeSendsTheCartWithTheBallToTheStation) {
  Replay replay;
  replay.StartAt(10);
  replay.OnLevel("Level11", "level_11_win.json");
  float cartStartX = 0, cartX = 0, cartSpeed = 0, ballX = 0, topSpeed = 0, ballYWhenCartStarted = 99;
  bool seen = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* cart = LevelPart(app, "Cart");
    engine::GameObject* ball = LevelPart(app, "Ball");
    if (!cart || !ball) return;
    auto* body = cart->GetComponent<engine::Rigidbody2D>();
    if (!seen) cartStartX = body->position().x;
    seen = true;
    cartX = body->position().x;
    cartSpeed = body->velocity().x;
    ballX = ball->GetComponent<engine::Rigidbody2D>()->position().x;
    topSpeed = std::max(topSpeed, cartSpeed);
    if (ballYWhenCartStarted == 99 && cartX > cartStartX + 0.05f)
      ballYWhenCartStarted = ball->transform().position().y;
  };
  ASSERT_TRUE(replay.Run(600)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level11, won Level11");
  EXPECT_TRUE(replay.LevelCompletedLogged(11)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 11);
  EXPECT_EQ(replay.Errors(), "");
  // The cart started only once the ball lay in it, drove it to the station under its own power
  // and braked to a stop there, short of the buffer at the end of the line.
  ASSERT_TRUE(seen);
  EXPECT_LT(ballYWhenCartStarted, -3.5f);
  EXPECT_GT(topSpeed, 1.5f);
  EXPECT_GT(cartX - cartStartX, 5.0f);
  EXPECT_LT(cartX, 4.1f);
  EXPECT_LT(cartSpeed, 0.1f);
  EXPECT_NEAR(ballX, cartX, 0.6f);
}

TEST(Level11, AStrokeThatTouchesTheGlassCutsNothingAndTheNextCleanStrokeStillWins) {
  Replay replay;
  replay.StartAt(10);
  // Across the rope through the glass case (eraser at y 2), then the bare top as in the win script.
  replay.OnLevelEvents("Level11", rubout_test::Stroke(30, 180, 1270, 620, 1270, 30) + "," +
                                      rubout_test::Stroke(120, 240, 1600, 400, 1600, 20));
  int fewestLinksDuringFirstStroke = 99, linksAfterFirstStroke = -1;
  bool blocked = false, ropeWonEarly = false, ballHeld = true;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* rope = LevelPart(app, "Rope");
    engine::GameObject* glass = LevelPart(app, "Glass");
    engine::GameObject* ball = LevelPart(app, "Ball");
    if (!rope || !glass || !ball || i < 20 || i > 110) return;
    blocked = blocked || glass->GetComponent<BlockArea>()->WasBlockActivated();
    if (i < 64) fewestLinksDuringFirstStroke = std::min(fewestLinksDuringFirstStroke, ShownLinks(*rope));
    linksAfterFirstStroke = ShownLinks(*rope);
    ropeWonEarly = ropeWonEarly || rope->GetComponent<ErasableRope>()->IsCompleted();
    ballHeld = ballHeld &&
               ball->GetComponent<engine::Rigidbody2D>()->bodyType() == engine::RigidbodyType2D::Kinematic;
  };
  ASSERT_TRUE(replay.Run(600)) << replay.failure;
  EXPECT_TRUE(blocked);
  // The stroke did wipe links inside the case, but the rope came back whole at finger-up.
  EXPECT_LT(fewestLinksDuringFirstStroke, 20);
  EXPECT_EQ(linksAfterFirstStroke, 20);
  EXPECT_FALSE(ropeWonEarly);
  EXPECT_TRUE(ballHeld);
  EXPECT_EQ(replay.Story(), "started Level11, won Level11");
  EXPECT_GT(replay.FirstFrame("won"), 120);
}

TEST(Level11, ASwipeThatAlsoCutsTheBombShelfLosesForGood) {
  Replay replay;
  replay.StartAt(10);
  replay.OnLevel("Level11", "level_11_lose.json");
  ASSERT_TRUE(replay.Run(480)) << replay.failure;
  // The rope was cut too and the ball rode to the station, but the fail was fatal.
  EXPECT_EQ(replay.Story(), "started Level11, failed Level11");
  EXPECT_FALSE(replay.LevelCompletedLogged(11));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 10);
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
