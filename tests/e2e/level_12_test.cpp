/*
 * Plays Level 12 with scripted touches and checks two ways to win it: the ball settling in the
 * basket, and a hint playback running out. In both tests a per-frame callback copies level state
 * into local variables while Run advances the game, and the expectations read those copies
 * afterwards. Input and callback therefore have to be set before Run. StartAt takes a zero-based
 * index, 11 for this level, and the stored index reads 12 after the win.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/di/context.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "game/services/hint_service.h"
#include "game/ui/hint_button.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::FindHintService;
using rubout_test::LevelPart;
using rubout_test::Occurrences;
using rubout_test::Replay;

// A missing flag or animator reads as not raised, so callers may ask on frames where the level is
// not there.
bool FlagRaised(app::Application& app) {
  engine::GameObject* flag = LevelPart(app, "Basket/Flag");
  auto* animator = flag ? flag->GetComponent<engine::Animator>() : nullptr;
  return animator && animator->IsInState("Raised");
}

bool BasketCompleted(app::Application& app) {
  engine::GameObject* inside = LevelPart(app, "Basket/Inside");
  auto* zone = inside ? inside->GetComponent<CheckRigidbodiesNumPuzzle>() : nullptr;
  return zone && zone->IsCompleted();
}

TEST(Level12, CuttingTheCrateFloorDropsTheBallIntoTheBasket) {
  Replay replay;
  replay.StartAt(11);
  replay.OnLevel("Level12", "level_12_win.json");
  bool basketWon = false, flagRaised = false;
  int crateRegions = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    // These are plain assignments, so the last frame decides: a flag raised earlier but lowered
    // again, or a level gone by the end, would fail the checks below.
    basketWon = BasketCompleted(app);
    flagRaised = FlagRaised(app);
    engine::GameObject* crate = LevelPart(app, "Crate");
    auto* mesh = crate ? crate->GetComponent<PolygonCut::PhysicalErasableMesh>() : nullptr;
    crateRegions = mesh ? mesh->SolutionCount() : 0;
  };
  ASSERT_TRUE(replay.Run(260)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level12, won Level12");
  EXPECT_TRUE(replay.LevelCompletedLogged(12)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 12);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(basketWon) << "won by the ball in the basket";
  EXPECT_TRUE(flagRaised) << "the win result runs the flag's animator";
  EXPECT_GE(crateRegions, 1) << "the part held by the arm stays up";
}

// The hint button asks for a rewarded advertisement; once it is earned the level restarts in hint
// state, the marked strip of floor is wiped and the playback wins the level after its countdown,
// before the ball could settle in the basket. A restart afterwards is an ordinary level again.
TEST(Level12, AHintEarnedByAnAdvertisementReplaysTheLevelAndItsPlaybackWinsIt) {
  Replay replay;
  replay.StartAt(11);
  constexpr std::int64_t kRestartTap = 590;  // some 40 frames after the playback's win
  replay.RequestHint();
  replay.Input(rubout_test::Tap(kRestartTap, rubout_test::kRestartX, rubout_test::kRestartY));
  replay.OnLevel("Level12", "level_12_hint.json");

  rubout_test::HintWatcher hints;
  // Each flag starts at the value its expectation rejects, so a sampling branch that never runs
  // fails the test instead of passing unnoticed.
  bool buttonShownBeforeTap = false;
  bool basketAtWin = true, flagAtWin = false;
  bool hintActiveAfterRestart = true, buttonShownAfterRestart = false, restartedCopyHinted = true;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    HintService* service = FindHintService(app);
    auto* button = app.runtime().scene().FindObjectOfType<HintButton>(true);
    hints.Observe(app, i);
    HintMeshErasable* hint = hints.hint;
    if (i == 44) buttonShownBeforeTap = button && button->isShownNow == true;
    // Sampled once, on the frame after the first win: a win on frame 550 is read on 551. Later
    // samples could find the ball in the basket after all. The count is tested first, so
    // FirstFrame is asked only when a win exists.
    if (replay.Count("won") == 1 && i == replay.FirstFrame("won") + 1) {
      basketAtWin = BasketCompleted(app);
      flagAtWin = FlagRaised(app);
    }
    // The third start is the copy made by the restart tap; the first is the plain level and the
    // second the hinted one.
    if (replay.Count("started") == 3) {
      hintActiveAfterRestart = service && service->IsHintActive();
      buttonShownAfterRestart = button && button->isShownNow == true;
      restartedCopyHinted = hint && (hint->gameObject()->activeSelf() || hint->IsWonWithHint());
    }
  };
  ASSERT_TRUE(replay.Run(kRestartTap + 60)) << replay.failure;

  EXPECT_EQ(
      replay.Story(),
      "started Level12, restart Level12, started Level12, won Level12, restart Level12, started Level12");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(buttonShownBeforeTap) << "the hint button shows on level 12";
  const std::string sdk = replay.SdkLog();
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
  EXPECT_TRUE(hints.waited) << "the restarted level runs with the hint active";
  EXPECT_TRUE(hints.allHeld) << "the rest of the crate hangs until the strip is wiped";

  // This has to stop the test, since the subtraction below means nothing with a negative frame.
  // With the wipe won on frame 460, the level may be won on 549 to 551.
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the hint piece";
  EXPECT_NEAR(replay.FirstFrame("won") - hints.wonFrame, 90, 1) << "1.5 s of playback before the win";
  EXPECT_FALSE(basketAtWin) << "the playback's countdown, not the basket, ends a hinted level";
  EXPECT_TRUE(flagAtWin) << "a forced win still plays the win result";
  // The comma after 12 keeps a number such as 120 from matching. Exactly one entry is expected
  // across all three starts.
  EXPECT_EQ(Occurrences(sdk, R"("call":"level_completed","args":[12,)"), 1) << sdk;

  EXPECT_FALSE(hintActiveAfterRestart) << "the win ends the hint";
  EXPECT_TRUE(buttonShownAfterRestart) << "so the button offers it again";
  EXPECT_FALSE(restartedCopyHinted) << "the new copy's hint part stays hidden";
}

}  // namespace
