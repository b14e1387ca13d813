/*
 * Drives level 8 with scripted strokes and checks one win, two ways to lose and one hinted win.
 * Each test sets up its Replay first, with the start position, input and in most cases a frame
 * callback, and then calls Run. The callback copies level state into locals that the expectations
 * read after Run. Positions count from zero: StartAt(7) plays Level08, and a win moves the saved
 * index to 8.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/attach_to_sliced_object.h"
#include "game/elements/check_sliced_object_with_attach.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/flow/level_data.h"
#include "game/geometry/sliced_object.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

// Shared by the win and lose tests. The win callback samples at index kFrames - 1, so Run has to
// be given this same count or the sample is missed.
constexpr std::int64_t kFrames = 420;

TEST(Level08, TheMiddlePieceCarriesTheDartIntoTheBasket) {
  Replay replay;
  replay.StartAt(7);
  replay.OnLevel("Level08", "level_08_win.json");
  // The level as the last frame leaves it.
  int carriers = 0, counted = -1, logPaths = -1;
  // A distance is never negative, so -1 after the run means no carrier had a "stick" child. The
  // later check for >= 0 is needed because -1 would also pass the upper limit.
  float dartToStick = -1, dartY = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t frame) {
    if (frame != kFrames - 1) return;
    engine::GameObject* level = LevelRoot(app);
    // A failed ASSERT leaves only this callback, not the test. The starting values then fail the
    // checks after Run.
    ASSERT_TRUE(level && level->name() == "Level08");
    engine::GameObject* dart = level->Find("Dart");
    for (SlicedObject* piece : level->GetComponentsInChildren<SlicedObject>(true)) {
      if (!piece->hasAttachment) continue;
      ++carriers;
      if (engine::GameObject* stick = piece->gameObject()->Find("stick"))
        dartToStick =
            engine::Vec2::Distance(dart->transform().position().xy(), stick->transform().position().xy());
    }
    dartY = dart->transform().position().y;
    counted = level->Find("Basket/Inside")->GetComponent<CheckSlicedObjectWithAttach>()->RigidbodiesInArea();
    logPaths = level->Find("Log")->GetComponent<engine::PolygonCollider2D>()->pathCount();
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level08, won Level08");
  EXPECT_TRUE(replay.LevelCompletedLogged(8)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 8);
  EXPECT_EQ(replay.Errors(), "");

  EXPECT_EQ(carriers, 1) << "one piece carries the dart";
  EXPECT_GE(dartToStick, 0) << "the carrier has no anchor for the dart";
  EXPECT_LT(dartToStick, 1e-3f) << "the dart rides on its anchor";
  EXPECT_LT(dartY, -4.5f) << "the dart went down with its piece";
  EXPECT_EQ(counted, 1) << "the basket counted the carrier";
  EXPECT_EQ(logPaths, 2) << "both ends of the log stay on their straps";
}

TEST(Level08, LosesWhenNoPieceBringsTheDart) {
  struct Case {
    const char* what;
    const char* script;  // in tests/e2e/scripts, or
    std::string events;  // inline
    // The loss waits for the basket's 3.5 s after the first piece fell (the cut at frame 101).
    std::int64_t earliestFail;
  };
  // At 60 frames a second 3.5 s is 210 frames, so the first case may not fail sooner than 311
  // frames after the start. The second has no such wait, hence the much lower bound.
  const Case cases[] = {
      {"a piece without the dart fell", "level_08_lose.json", "", 101 + 210},
      // A cut under the dart drops it alone: it can never be carried in.
      {"the dart dropped on its own", nullptr, rubout_test::Stroke(30, 600, 1520, 600, 1250, 20), 51},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A new Replay for each case keeps the story and saved index of one loss out of the next.
    Replay replay;
    replay.StartAt(7);
    if (c.script) {
      replay.OnLevel("Level08", c.script);
    } else {
      replay.OnLevelEvents("Level08", c.events);
    }
    ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
    EXPECT_EQ(replay.Story(), "started Level08, failed Level08");
    EXPECT_GE(replay.FirstFrame("failed") - replay.FirstFrame("started"), c.earliestFail);
    EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 7) << "a lost level keeps its place";
    EXPECT_EQ(replay.Errors(), "");
  }
}

// The hint marks both cuts beside the dart as one outline. The dart's piece hangs with the dart
// stuck in it until the outline is wiped, then falls, and the basket wins the level before the
// playback's 3 s countdown would.
TEST(Level08, WithAHintTheDartsPieceWaitsForBothMarkedCutsToBeWiped) {
  // The advertisement takes some 300 frames before the hinted copy starts.
  constexpr std::int64_t kHintFrames = 640;
  Replay replay;
  replay.StartAt(7);
  replay.RequestHint();
  replay.OnLevel("Level08", "level_08_hint.json");
  rubout_test::HintWatcher hints;
  // The flags gather differently: pieceHeldWithDart is overwritten on each waiting frame, so the
  // last one counts, while dartStayed stays false after a single bad frame. Starting the first as
  // false also fails the test if no waiting frame is seen.
  bool pieceHeldWithDart = false, dartStayed = true, basketAtWin = false;
  float dartY = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* level = LevelRoot(app);
    if (!level) return;
    const bool waiting = hints.Observe(app, i);
    if (!hints.hint) return;
    engine::GameObject* dart = level->Find("Dart");
    dartY = dart->transform().position().y;
    if (waiting) {
      // Only the middle is cut free; the ends stay on their straps.
      const auto& held = hints.hint->ObjectsToFreeze();
      // Anything but exactly one live held object gives null, which passes through body and ends
      // as false.
      const SlicedObject* piece =
          held.size() == 1 && held[0] ? held[0]->GetComponent<SlicedObject>() : nullptr;
      const auto* body = piece ? piece->gameObject()->GetComponent<engine::Rigidbody2D>() : nullptr;
      pieceHeldWithDart = body && body->bodyType() == engine::RigidbodyType2D::Kinematic &&
                          piece->hasAttachment && dart->GetComponent<AttachToSlicedObject>()->attached();
      dartStayed = dartStayed && dartY > 4.0f;
    }
    // Read right after the win, because a basket that completed later would hide a win by the
    // countdown.
    if (i == replay.FirstFrame("won") + 1)
      basketAtWin = level->Find("Basket/Inside")->GetComponent<CheckSlicedObjectWithAttach>()->IsCompleted();
  };
  ASSERT_TRUE(replay.Run(kHintFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level08, restart Level08, started Level08, won Level08");
  EXPECT_EQ(replay.Errors(), "");
  const std::string sdk = replay.SdkLog();
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << sdk;
  EXPECT_TRUE(replay.LevelCompletedLogged(8)) << sdk;
  EXPECT_EQ(replay.LevelCompletedCount(), 1) << sdk;
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 8);

  EXPECT_TRUE(pieceHeldWithDart) << "the dart's piece hangs, carrying the dart";
  EXPECT_TRUE(dartStayed);
  ASSERT_GE(hints.wonFrame, 0) << "the wipe wins the marked outline";
  // 3 s is 180 frames: after a wipe at frame 400 the win must come before frame 580.
  EXPECT_LT(replay.FirstFrame("won") - hints.wonFrame, 180) << "within the playback's 3 s";
  EXPECT_TRUE(basketAtWin) << "the basket, not the countdown, wins";
  EXPECT_LT(dartY, -4.5f) << "the dart went down with its piece";
}

}  // namespace
