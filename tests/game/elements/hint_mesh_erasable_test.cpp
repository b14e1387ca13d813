/*
 * Checks an erasable hint strip laid over a board: hidden at first, then holding the board's loose
 * pieces in place until enough of the strip is wiped. The fixture builds the board, starts its
 * mesh and then the hint, and plays strokes by passing the eraser's moves and touch phases to the
 * hint. A win is judged when the stroke ends, so the tests wipe, lift, and then read the hint's
 * flags, its event and the pieces' body types. The last test adds the level's playback, which
 * gathers its hints before the mesh and the hint start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/coverage_grid.h"
#include "game/elements/hint_mesh_erasable.h"
#include "game/flow/physic_hint_controller.h"
#include "tests/game/elements/element_scene.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using element_test::Frames;
using engine::GameObject;
using engine::Vec2;

class HintMeshTest : public rubout_test::ErasingScene {
 protected:
  void SetUp() override {
    ErasingScene::SetUp();
    // From no names: a game run earlier in the process leaves the shipped ones, "Erase" on 8.
    engine::Layers::ResetNames();
    // On 9 rather than the shipped 8, so the layer check passes only if the hint finds its layer
    // by name.
    engine::Layers::SetName(9, "Erase");
  }
  void TearDown() override { engine::Layers::ResetNames(); }

  // A 12 x 4 board at the origin with a hint strip along y = 0..0.05 from x = -5 to 4.95: one
  // row of 100 cells, 0.1 apart.
  HintMeshErasable* MakeBoard(std::vector<Vec2> outline = rubout_test::Box({-5, 0}, {4.95f, 0.05f}),
                              bool start = true) {
    board = MakeErasable("Board", {0, 0}, {12, 4}, {rubout_test::Box({-6, -2}, {6, 2})});
    GameObject* hintObject = runtime.scene().CreateGameObject("Hint", board.mesh->gameObject());
    // Gives the hint a tag to lose: a test checks that it reads "Untagged" once the hint is set
    // up.
    hintObject->SetTag("Puzzle");
    hintObject->AddComponent<engine::PolygonCollider2D>()->SetPoints(outline);
    auto* hint = hintObject->AddComponent<HintMeshErasable>();
    if (start) Start(hint);
    return hint;
  }
  void Start(HintMeshErasable* hint) {
    board.mesh->Init();
    hint->Init();
  }
  // A stroke along the strip, held from x = `from` to `to` one unit at a time, then lifted.
  void Wipe(HintMeshErasable* hint, float from, float to) {
    ErasingDrawingController& e = Eraser();
    // The 1e-4 slack keeps the last sample when repeated float additions land just above `to`;
    // -4.65 to 3.35 gives nine samples. The hint judges the stroke at Ended, ResetAttempt then
    // clears an unfinished attempt, and the eraser's own move is closed last, after the hint has
    // read it.
    for (float x = from; x <= to + 1e-4f; x += 1) {
      e.Move({x, 0.025f}, true);
      hint->Erase(e, TouchPhase::Moved, false);
      EXPECT_FALSE(hint->IsWonWithHint()) << "a moving stroke never wins";
    }
    hint->Erase(e, TouchPhase::Ended, false);
    hint->ResetAttempt();
    e.EndMove();
  }
  static bool Kinematic(const engine::Ref<GameObject>& piece) {
    return piece &&
           piece->GetComponent<engine::Rigidbody2D>()->bodyType() == engine::RigidbodyType2D::Kinematic;
  }

  Erasable board;
};

TEST_F(HintMeshTest, HiddenAndInertUntilTheHintStarts) {
  HintMeshErasable* hint = MakeBoard();
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  EXPECT_EQ(hint->gameObject()->tag(), "Untagged");
  EXPECT_EQ(hint->gameObject()->layer(), 9);
  EXPECT_TRUE(hint->GetComponent<engine::PolygonCollider2D>()->isTrigger());
  Wipe(hint, -4.65f, 3.35f);
  EXPECT_TRUE(hint->Areas().empty());
  EXPECT_FALSE(hint->IsWonWithHint());
  EXPECT_FALSE(hint->WasInteracted());
}

TEST_F(HintMeshTest, HeldPiecesFallTogetherOnceEnoughOfTheHintIsWiped) {
  HintMeshErasable* hint = MakeBoard();
  board.mesh->ActivateHint();
  ASSERT_TRUE(hint->gameObject()->activeSelf());
  ASSERT_EQ(hint->Areas().size(), 100u);
  // Pins the number the two strokes below rely on: of 100 cells, 94 must miss the win and 95 must
  // reach it.
  ASSERT_EQ(CoverageGrid::NeededCells(0, HintMeshErasable::kDefaultAreaPercentForWin, 100), 95);
  ASSERT_TRUE(hint->HintObject());
  EXPECT_FALSE(hint->HintObject()->GetComponent<engine::Rigidbody2D>()->simulated());
  // A local copy of the list, because the same pieces are looked at again after the win has
  // released them.
  const auto pieces = hint->ObjectsToFreeze();
  ASSERT_FALSE(pieces.empty()) << "with no retainer the rest of the board comes apart";
  for (const auto& piece : pieces) EXPECT_TRUE(Kinematic(piece));
  std::vector<engine::Vec3> before;
  for (const auto& piece : pieces) before.push_back(piece->transform().position());
  runtime.RunFrames(30);
  for (size_t i = 0; i < pieces.size(); ++i)
    EXPECT_EQ(pieces[i]->transform().position(), before[i]) << "held";

  bool wonSeenInHandler = false;
  int raised = 0;
  hint->WonWithHint().Subscribe([&] {
    ++raised;
    wonSeenInHandler = hint->IsWonWithHint();
  });
  // Samples at -4.65 .. 3.35 pass the cells from x = -5 to 4.3: 94 of 100.
  Wipe(hint, -4.65f, 3.35f);
  EXPECT_FALSE(hint->IsWonWithHint());
  EXPECT_TRUE(hint->gameObject()->activeSelf());
  for (const auto& piece : pieces) EXPECT_TRUE(Kinematic(piece));
  for (const AreaItem& cell : hint->Areas()) EXPECT_FALSE(cell.Completed) << "the stroke starts over";

  // One cell further: 95 of 100.
  Wipe(hint, -4.55f, 3.45f);
  EXPECT_TRUE(hint->IsWonWithHint());
  EXPECT_TRUE(wonSeenInHandler) << "won before the event is raised";
  EXPECT_EQ(raised, 1);
  for (const auto& piece : pieces) EXPECT_FALSE(Kinematic(piece)) << "all released in the same frame";
  EXPECT_FALSE(hint->HintObject()->activeSelf());
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  runtime.RunFrames(30);
  EXPECT_LT(pieces[0]->transform().position().y, before[0].y) << "and they fall";
  EXPECT_FALSE(hint->WasInteracted());
}

TEST_F(HintMeshTest, OutlineTooSmallForAPieceCountsAsWonSoThePlaybackIsNotStuck) {
  HintMeshErasable* hint = MakeBoard(rubout_test::Box({0, 0}, {0.05f, 0.05f}));
  int raised = 0;
  // No stroke is made in this test. Activation itself logs the error, sets the win and raises the
  // event, so both the subscription and the log capture have to be in place before it.
  hint->WonWithHint().Subscribe([&] { ++raised; });
  engine::LogCapture log;
  board.mesh->ActivateHint();
  EXPECT_TRUE(log.Contains("HintMeshErasable on 'Level/Board/Hint': the hint outline gave no hint piece",
                           engine::LogLevel::Error));
  EXPECT_TRUE(hint->IsWonWithHint());
  EXPECT_EQ(raised, 1);
  EXPECT_FALSE(hint->gameObject()->activeSelf());
  for (const auto& piece : hint->ObjectsToFreeze())
    EXPECT_FALSE(Kinematic(piece)) << "nothing is left hanging";
}

// The level's hint playback waits for the piece: it completes its countdown once the piece is won.
TEST_F(HintMeshTest, HintPlaybackRunsOnceThePieceIsWiped) {
  for (bool tooSmall : {false, true}) {
    SCOPED_TRACE(tooSmall ? "outline too small" : "outline big enough");
    engine::GameObject* holder = runtime.scene().CreateGameObject("Holder");
    // The playback looks for hints below its own object, so the level goes under the holder before
    // the board is built and Init is called.
    level->SetParent(holder);
    auto* playback = holder->AddComponent<PhysicHintController>();
    playback->_timeBeforeWin = 1;
    HintMeshErasable* hint = MakeBoard(
        tooSmall ? rubout_test::Box({0, 0}, {0.05f, 0.05f}) : rubout_test::Box({-5, 0}, {4.95f, 0.05f}),
        false);
    // The level controller's order: the playback gathers its hints, then the erasables start.
    playback->Init();
    ASSERT_EQ(playback->physicHints().size(), 1u);
    int completed = 0;
    playback->Completed.Subscribe([&] { ++completed; });
    Start(hint);
    board.mesh->ActivateHint();
    if (!tooSmall) Wipe(hint, -4.55f, 3.45f);
    EXPECT_TRUE(hint->IsWonWithHint());
    // Brackets the one second countdown: two frames short of it nothing has completed, and two
    // frames past it the event has been raised exactly once.
    runtime.RunFrames(Frames(1) - 2);
    EXPECT_EQ(completed, 0);
    runtime.RunFrames(4);
    EXPECT_EQ(completed, 1);
    // Retires this pass. The next one gets a fresh level, so its playback again finds one hint and
    // not the one left over from here.
    holder->SetActive(false);
    level = runtime.scene().CreateGameObject("Level");
  }
}

}  // namespace
