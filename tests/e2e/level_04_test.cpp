#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/anim/animation.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/canvas_group.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/ui/loose_ui_window.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

// What became of one ice block: its own shape and the pieces cut off it.
struct IceState {
  int ownPaths = -1;
  int fallingPieces = 0;  // dynamic pieces well below where the block hung
};

IceState Ice(const engine::GameObject& level, const std::string& name) {
  IceState s;
  if (const engine::GameObject* block = level.Find(name)) {
    if (auto* collider = block->GetComponent<engine::PolygonCollider2D>()) s.ownPaths = collider->pathCount();
    for (const auto& child : level.children()) {
      if (child->name().rfind(name + "_", 0) != 0) continue;
      auto* body = child->GetComponent<engine::Rigidbody2D>();
      if (body && body->bodyType() == engine::RigidbodyType2D::Dynamic &&
          child->transform().position().y < block->transform().position().y - 1)
        ++s.fallingPieces;
    }
  }
  return s;
}

TEST(Level04, CuttingTheRightIceTipsTheBallIntoTheCupAndTheFriendCheers) {
  Replay replay;
  replay.StartAt(3);
  replay.OnLevel("Level04", "level_04_win.json");
  IceState right, left;
  bool cheering = false;
  float highestJump = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* level = LevelRoot(app);
    if (!level) return;
    right = Ice(*level, "RightIce");
    left = Ice(*level, "LeftIce");
    if (engine::GameObject* buddy = level->Find("Buddy")) {
      cheering = buddy->GetComponent<engine::Animation>()->IsPlaying("BuddyCheer");
      highestJump = std::max(highestJump, buddy->Find("Happy")->transform().localPosition().y);
    }
  };
  ASSERT_TRUE(replay.Run(330)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level04, won Level04");
  EXPECT_TRUE(replay.LevelCompletedLogged(4)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 4);
  EXPECT_EQ(replay.Errors(), "");
  // Nothing holds the ice: the touched block kept no shape of its own and what was left fell.
  EXPECT_EQ(right.ownPaths, 0);
  EXPECT_GE(right.fallingPieces, 1);
  EXPECT_EQ(left.ownPaths, 1);
  EXPECT_EQ(left.fallingPieces, 0);
  // The win result plays the friend's jump.
  EXPECT_TRUE(cheering);
  EXPECT_GT(highestJump, 0.5f);
}

TEST(Level04, CuttingTheLeftIceDropsTheBallOnTheSpikesAndLosesTheLevel) {
  Replay replay;
  replay.StartAt(3);
  replay.OnLevel("Level04", "level_04_lose.json");
  bool sad = false, happy = true, windowShown = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    if (engine::GameObject* level = LevelRoot(app)) {
      sad = level->Find("Buddy/Sad")->activeSelf();
      happy = level->Find("Buddy/Happy")->activeSelf();
    }
    if (auto* window = app.runtime().scene().FindObjectOfType<LooseUIWindow>(true)) {
      auto* group = window->gameObject()->GetComponent<engine::CanvasGroup>();
      windowShown = window->gameObject()->activeInHierarchy() && group && group->alpha() == 1.0f;
    }
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level04, failed Level04");
  EXPECT_FALSE(replay.SdkLogHas("level_completed")) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 3);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(windowShown);
  // The fail zone's own result turns the friend's smile into a frown.
  EXPECT_TRUE(sad);
  EXPECT_FALSE(happy);
}

// Nothing holds the ice, so the hint cuts the marked inner part out and holds what stands of the
// right block, and the board on it, until the part is wiped. Then that block falls as in play, the
// board tips right and the ball reaches the cup, which wins before the playback's countdown ends.
// Fails do not count under a hint, so the test also watches that the ball keeps clear of the pit.
TEST(Level04, AHintHoldsTheRightIceUntilItsMarkedPartIsWipedAndTheBallGoesIntoTheCup) {
  Replay replay;
  replay.StartAt(3);
  replay.RequestHint();
  replay.OnLevel("Level04", "level_04_hint.json");

  rubout_test::HintWatcher hints;
  bool boardHeld = true, cupAtWin = false;
  bool overThePit = false;
  float ballXAtEnd = 0;
  int leftIcePaths = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* level = LevelRoot(app);
    if (!level || replay.Count("restart") == 0) return;
    const bool waiting = hints.Observe(app, i);
    if (!hints.hint) return;
    const engine::GameObject* ball = level->Find("Ball");
    const engine::Vec3 at = ball->transform().position();
    ballXAtEnd = at.x;
    // The pit's inner side stands at x -2.9.
    overThePit = overThePit || at.x < -2.9f;
    leftIcePaths = level->Find("LeftIce")->GetComponent<engine::PolygonCollider2D>()->pathCount();
    if (waiting)
      boardHeld = boardHeld && std::abs(level->Find("Board")->transform().rotation()) < 0.5f && at.y > 1.6f;
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) {
      cupAtWin = level->Find("Cup/Inside")->GetComponent<CheckRigidbodiesNumPuzzle>()->IsCompleted();
    }
  };
  ASSERT_TRUE(replay.Run(650)) << replay.failure;

  EXPECT_EQ(replay.Story(), "started Level04, restart Level04, started Level04, won Level04");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(4)) << replay.SdkLog();
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 4);

  EXPECT_TRUE(hints.waited) << "the restarted level runs with the hint active";
  EXPECT_TRUE(hints.allHeld) << "what stands of the right block is held while the part is marked";
  EXPECT_TRUE(boardHeld) << "and the board and the ball on it stay put";
  EXPECT_EQ(leftIcePaths, 1) << "the left block is never touched";
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the hint piece";
  EXPECT_TRUE(cupAtWin) << "the cup wins the level";
  EXPECT_LT(replay.FirstFrame("won") - hints.wonFrame, 240) << "before the 4 s playback would force it";
  EXPECT_FALSE(overThePit);
  EXPECT_GT(ballXAtEnd, 3.1f) << "it ends in the cup";
}

}  // namespace
