/*
 * Checks how erasing strokes cut a board's shape and what is settled when the finger goes up:
 * kept, restored, dropped as pieces or gone. The scene tests build a board, call Init, feed it
 * points and then compare the executor's in-memory solution, the collider's paths, the fallen
 * pieces and the event counters. Moves change only the shape in memory; the collider and the
 * pieces follow at the end of the stroke. The later tests do without the scene and hold the
 * executor's shortcuts, CutTouched and MergedOutline, against CreateSolution, the full cut they
 * have to agree with.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/vector_ex.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using engine::Vec2;

// Both ends are included, so the result has steps + 1 points: kAcross runs from x = -4 to 4 in 16
// steps and gets 17 points 0.5 apart. steps must be above zero; with 0 the single point would come
// from 0 / 0.
std::vector<Vec2> Line(Vec2 from, Vec2 to, int steps) {
  std::vector<Vec2> points;
  for (int i = 0; i <= steps; ++i) points.push_back(Vec2::Lerp(from, to, float(i) / float(steps)));
  return points;
}

// Strokes over a 4 x 4 board at the origin.
const std::vector<Vec2> kAcross = Line({-4, 0}, {4, 0}, 16);         // cuts it into top and bottom
const std::vector<Vec2> kDown = Line({0.5f, -4}, {0.5f, 4}, 16);     // cuts it into left and right
const std::vector<Vec2> kTopEdge = Line({-4, 1.2f}, {4, 1.2f}, 16);  // shaves the top half off
const std::vector<Vec2> kCorner = {{2, 2}};                          // bites a corner
const std::vector<Vec2> kCentre = {{0, 0}};
// The middle of the left box of Board::TwoIslands, which spans x from -2 to -0.5.
const std::vector<Vec2> kLeftIsland = {{-1.25f, 0}};
// Leave a strip along the bottom of the small (0.5 x 0.5) and tiny (0.1 x 0.1) boards, too small to
// stay on a retainer or to fall, but above the threshold.
const std::vector<Vec2> kShaveSmall = Line({-3, 0.85f}, {3, 0.85f}, 12);
const std::vector<Vec2> kShaveTiny = Line({-3, 0.99f}, {3, 0.99f}, 12);

enum class Board { Square, Small, Tiny, TwoIslands };

// What is expected right after one finger-up. Slicing counts as deforming too, so the table never
// has wasSliced without wasDeform, while a bite that drops nothing sets wasDeform alone. A restore
// clears both.
struct AfterStroke {
  bool kept;  // false: the start shape was restored
  bool wasSliced;
  bool wasDeform;
  int pieces;     // pieces in the level so far
  // 0 means that nothing is left on the erasable itself, whether it fell or was erased.
  int mainPaths;  // paths of the erasable's own collider
};

struct ClipCase {
  const char* name;
  Board board;
  bool retainer;  // a box holding the board's left edge
  // Weighed against how much is left when the finger goes up: the same kDown cut on a retainer is
  // kept at 0.3 and restored at 0.9.
  float threshold;
  bool dontResetAfterDeform;
  std::vector<std::vector<Vec2>> strokes;
  std::vector<AfterStroke> after;  // one per stroke
  // Event totals over all strokes of the case, checked once at the end.
  int touched, interacted, sliced, fullyErased;
};

class ClipStateTest : public rubout_test::ErasingScene, public testing::WithParamInterface<ClipCase> {};

// Runs the case's strokes one after another on a single board and checks the state after each
// finger-up, so a row also shows what an earlier stroke leaves behind for the later ones.
TEST_P(ClipStateTest, FingerUpDecides) {
  const ClipCase& c = GetParam();
  engine::PolygonPaths paths;
  // Picture size in world units, given apart from the outline: Tiny has a 0.12 picture around a
  // 0.1 box.
  Vec2 size{4, 4};
  switch (c.board) {
    case Board::Square: paths = {rubout_test::Box({-2, -2}, {2, 2})}; break;
    case Board::Small:
      paths = {rubout_test::Box({-0.25f, -0.25f}, {0.25f, 0.25f})};
      size = {0.5f, 0.5f};
      break;
    case Board::Tiny:
      paths = {rubout_test::Box({-0.05f, -0.05f}, {0.05f, 0.05f})};
      size = {0.12f, 0.12f};
      break;
    case Board::TwoIslands:
      paths = {rubout_test::Box({-2, -2}, {-0.5f, 2}), rubout_test::Box({0.5f, -2}, {2, 2})};
      break;
  }
  Erasable board = MakeErasable("Board", {0, 0}, size, paths);
  board.mesh->areaThresholdToReset = c.threshold;
  board.mesh->dontResetAfterDeform = c.dontResetAfterDeform;
  // Centred on the left edge and 0.4 wide, the box reaches 0.2 to either side of it. On the 4 x 4
  // board that is x from -2.2 to -1.8, and with a height of 4.4 it passes the board by 0.2 at the
  // top and at the bottom.
  if (c.retainer) board.mesh->retainer = MakeRetainer({-size.x / 2, 0}, {0.4f, size.y + 0.4f});
  board.mesh->Init();
  ASSERT_TRUE(board.mesh->Enabled());
  auto* collider = board.mesh->GetComponent<engine::PolygonCollider2D>();
  const PolygonCut::Paths64 start = board.mesh->Executor()->StartSolution();

  // An ASSERT, because the loop indexes c.after by stroke number and would read past its end if a
  // row had fewer entries there.
  ASSERT_EQ(c.strokes.size(), c.after.size());
  for (size_t i = 0; i < c.strokes.size(); ++i) {
    SCOPED_TRACE("stroke " + std::to_string(i));
    Stroke(c.strokes[i]);
    const AfterStroke& e = c.after[i];
    const PolygonCut::PolygonsExecutor& executor = *board.mesh->Executor();
    // Every stroke here touches the board, so the interaction flag falls only with a restore.
    EXPECT_EQ(board.mesh->WasInteracted(), e.kept);
    if (!e.kept) {
      EXPECT_EQ(executor.LastSolution().size(), executor.StartSolution().size());
    }
    EXPECT_EQ(executor.WasSliced(), e.wasSliced);
    EXPECT_EQ(executor.WasDeform(), e.wasDeform);
    EXPECT_EQ(static_cast<int>(Pieces().size()), e.pieces);
    EXPECT_EQ(collider->pathCount(), e.mainPaths);
    // The shown mesh follows the collider.
    const auto shown = board.mesh->MeshComponent()->UpdateMesh(false);
    // Checked both ways: a collider without paths must show no vertices, and one with paths must
    // show some.
    EXPECT_EQ(shown->vertexCount() > 0, e.mainPaths > 0);
  }
  // touched stays at 1 over repeated strokes, even when each of them ends in a restore that clears
  // the interaction flag. A case that only ever restores therefore expects touched 1 and
  // interacted 0.
  EXPECT_EQ(board.touched->count, c.touched);
  EXPECT_EQ(board.interacted->count, c.interacted);
  EXPECT_EQ(board.sliced->count, c.sliced);
  EXPECT_EQ(board.fullyErased->count, c.fullyErased);
}

// The rows are easiest to read in pairs. At threshold 0.3, kDown on a retainer leaves the held
// left side as one path and drops the right side as one piece; at 0.9 it is undone. kCorner
// followed by kTopEdge at 0.6 is undone or kept depending on dontResetAfterDeform alone. After a
// slice the same kTopEdge undoes nothing, and as it adds no piece the count stays at 1. The names
// become test name suffixes, so they have to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Strokes, ClipStateTest,
    testing::Values(
        ClipCase{"cut_in_two_without_retainer",
                 Board::Square,
                 false,
                 0.3f,
                 false,
                 {kAcross},
                 {{true, true, true, 2, 0}},
                 1,
                 1,
                 1,
                 0},
        // Without a retainer nothing stays: the bitten board falls whole.
        ClipCase{"bite_without_retainer_falls_whole",
                 Board::Square,
                 false,
                 0.5f,
                 false,
                 {kCorner},
                 {{true, true, true, 1, 0}},
                 1,
                 1,
                 1,
                 0},
        ClipCase{"retainer_keeps_its_side",
                 Board::Square,
                 true,
                 0.3f,
                 false,
                 {kDown},
                 {{true, true, true, 1, 1}},
                 1,
                 1,
                 1,
                 0},
        ClipCase{"too_little_left_restores_on_the_retainer",
                 Board::Square,
                 true,
                 0.9f,
                 false,
                 {kDown},
                 {{false, false, false, 0, 1}},
                 1,
                 0,
                 0,
                 0},
        ClipCase{"too_little_left_restores_without_retainer",
                 Board::Square,
                 false,
                 0.9f,
                 false,
                 {kDown},
                 {{false, false, false, 0, 1}},
                 1,
                 0,
                 0,
                 0},
        // Once sliced, nothing is ever restored.
        ClipCase{"sliced_never_restores",
                 Board::Square,
                 true,
                 0.5f,
                 false,
                 {kDown, kTopEdge},
                 {{true, true, true, 1, 1}, {true, true, true, 1, 1}},
                 1,
                 1,
                 1,
                 0},
        ClipCase{"deformed_shape_restores",
                 Board::Square,
                 true,
                 0.6f,
                 false,
                 {kCorner, kTopEdge},
                 {{true, false, true, 0, 1}, {false, false, false, 0, 1}},
                 1,
                 1,
                 0,
                 0},
        ClipCase{"deformed_shape_kept_when_asked",
                 Board::Square,
                 true,
                 0.6f,
                 true,
                 {kCorner, kTopEdge},
                 {{true, false, true, 0, 1}, {true, false, true, 0, 1}},
                 1,
                 1,
                 0,
                 0},
        // Nothing kept and nothing fell; later finger-ups would otherwise restore it drawn but dead, or
        // let it fall whole out of nothing.
        ClipCase{"wholly_erased_stays_gone",
                 Board::Tiny,
                 false,
                 0.3f,
                 false,
                 {kShaveTiny, kCentre, kCentre},
                 {{true, false, true, 0, 0}, {true, false, true, 0, 0}, {true, false, true, 0, 0}},
                 1,
                 1,
                 0,
                 1},
        ClipCase{"wholly_erased_stays_gone_on_a_retainer",
                 Board::Small,
                 true,
                 0.1f,
                 false,
                 {kShaveSmall, kCentre, kCentre},
                 {{true, false, true, 0, 0}, {true, false, true, 0, 0}, {true, false, true, 0, 0}},
                 1,
                 1,
                 0,
                 1},
        ClipCase{"emptied_at_threshold_zero_stays_gone",
                 Board::Small,
                 false,
                 0,
                 false,
                 {kCentre, kCentre},
                 {{true, false, true, 0, 0}, {true, false, true, 0, 0}},
                 1,
                 1,
                 0,
                 1},
        // The right island falls at the first restore; later restores must not drop it again.
        ClipCase{"restores_never_duplicate_what_fell",
                 Board::TwoIslands,
                 true,
                 0.95f,
                 false,
                 {kLeftIsland, kLeftIsland, kLeftIsland},
                 {{false, false, false, 1, 1}, {false, false, false, 1, 1}, {false, false, false, 1, 1}},
                 1,
                 0,
                 0,
                 0}),
    [](const auto& info) { return std::string(info.param.name); });

// Holds one 4 x 4 board that is configured but not initialised; tests that use it call Init
// themselves, and others build boards of their own.
class ErasableMeshTest : public rubout_test::ErasingScene {
 protected:
  void SetUp() override {
    // The base scene has to be set up first, since MakeErasable puts the board into it.
    ErasingScene::SetUp();
    board = MakeErasable("Board", {0, 0}, {4, 4}, {rubout_test::Box({-2, -2}, {2, 2})});
    board.mesh->areaThresholdToReset = 0.3f;
  }
  Erasable board;
};

// Feeds single frames straight to Erase, each a Move of the eraser followed by the cut, and sends
// no finger-up.
TEST_F(ErasableMeshTest, FirstContactNotifiesInItsOwnFrame) {
  board.mesh->Init();
  ErasingDrawingController& e = Eraser();
  e.Move({-5, 0}, true);
  board.mesh->Erase(e, TouchPhase::Moved, false);
  EXPECT_FALSE(board.mesh->WasInteracted());
  EXPECT_EQ(board.touched->count, 0);
  // Still half a unit short of the board's edge at x = -2, yet this counts as contact: the eraser
  // has a width, and its reach lies between 0.5 and the 3 units that missed in the first frame.
  e.Move({-2.5f, 0}, true);
  board.mesh->Erase(e, TouchPhase::Moved, false);
  EXPECT_TRUE(board.mesh->WasInteracted());
  EXPECT_EQ(board.touched->count, 1);
  e.Move({0, 0}, true);
  board.mesh->Erase(e, TouchPhase::Moved, false);
  EXPECT_EQ(board.touched->count, 1);
  EXPECT_EQ(board.interacted->count, 0) << "only at finger-up";
}

TEST_F(ErasableMeshTest, StrokeThatNeverTouchesCutsNothing) {
  board.mesh->Init();
  // Runs three units above the board's top edge at y = 2, beyond the eraser's reach.
  Stroke(Line({-6, 5}, {6, 5}, 12));
  EXPECT_FALSE(board.mesh->WasInteracted());
  EXPECT_TRUE(Pieces().empty());
  EXPECT_EQ(board.mesh->GetComponent<engine::PolygonCollider2D>()->pathCount(), 1);
  EXPECT_EQ(board.touched->count + board.interacted->count + board.sliced->count, 0);
}

TEST_F(ErasableMeshTest, BlockedStrokeStillCuts) {
  board.mesh->Init();
  ErasingDrawingController& e = Eraser();
  for (Vec2 p : kAcross) {
    e.Move(p, true);
    // The last argument is the blocked flag, true here for the whole stroke. The outcome has to
    // match the unblocked cut_in_two_without_retainer case: two fallen pieces.
    board.mesh->Erase(e, TouchPhase::Moved, true);
  }
  // No Move precedes this call, so the finger goes up at the last point of the stroke.
  board.mesh->Erase(e, TouchPhase::Ended, true);
  EXPECT_EQ(Pieces().size(), 2u);
}

// The stroke gets its moves but no Ended, which is the step that writes the cut to the collider
// and drops the pieces.
TEST_F(ErasableMeshTest, HeldStrokeCutsOnlyInMemory) {
  board.mesh->Init();
  ErasingDrawingController& e = Eraser();
  for (Vec2 p : kAcross) {
    e.Move(p, true);
    board.mesh->Erase(e, TouchPhase::Moved, false);
  }
  EXPECT_EQ(board.mesh->SolutionCount(), 2) << "the shape in memory is already in two";
  EXPECT_EQ(board.mesh->GetComponent<engine::PolygonCollider2D>()->pathCount(), 1) << "the collider is not";
  EXPECT_TRUE(Pieces().empty());
}

TEST_F(ErasableMeshTest, EraseMaterialIsTheErasablesOwnCopy) {
  board.mesh->Init();
  engine::GameObject* cam = runtime.scene().CreateGameObject("Main Camera");
  auto* camera = cam->AddComponent<engine::Camera>();
  // Half the view's height is 11.7 units, so 23.4 units fill a screen 2340 pixels high, 100 pixels
  // to the unit. The 4 x 4 picture in the middle of a 1080 x 2340 screen is then 400 pixels wide
  // and high: its left edge is at 540 - 200 = 340 and its top at 1170 + 200 = 1370. The material
  // gets these as fractions of the screen's width and height.
  camera->SetOrthographicSize(11.7f);
  auto erase = engine::Material::FromShader(engine::builtin_shader::kErasablePicture);
  const auto start = board.mesh->MeshComponent()->CurrentMeshMaterial();
  board.mesh->SetEraseMaterial(erase, camera);
  const auto shown = board.mesh->MeshComponent()->CurrentMeshMaterial();
  ASSERT_TRUE(shown);
  EXPECT_NE(shown, erase);
  EXPECT_EQ(shown->MainTexture(), board.mesh->GetComponent<engine::SpriteRenderer>()->sprite()->texture());
  EXPECT_NEAR(shown->GetVector("_MinPos").x, 340.f / 1080, 1e-5f);
  EXPECT_NEAR(shown->GetVector("_MaxPos").y, 1370.f / 2340, 1e-5f);
  EXPECT_FALSE(erase->HasProperty("_MinPos")) << "the shared material is left alone";

  // Activating the hint puts back the material shown before SetEraseMaterial and ends erasing;
  // without that, the stroke below would drop two pieces.
  board.mesh->ActivateHint();
  EXPECT_EQ(board.mesh->MeshComponent()->CurrentMeshMaterial(), start);
  Stroke(kAcross);
  EXPECT_TRUE(Pieces().empty()) << "erasing is over after a hint";
}

// Stands in for the hint part of a level, which cuts its outline out through the clip state.
class HintPart : public engine::Component, public IHintMeshErasable {
 public:
  // Leaves the material unused and only records what the executor returns, so that the test can
  // look at it after ActivateHint.
  void Activate(PolygonCut::PolygonsExecutor& executor, engine::Collider2D* retainer,
                std::shared_ptr<engine::Material>) override {
    result = executor.ExecuteClipForHint(GetComponent<engine::PolygonCollider2D>(), retainer);
    activated = true;
  }
  // first holds the other pieces that came loose, second the hint's own piece, which stays empty
  // when the outline is too small.
  std::pair<std::vector<engine::Ref<engine::GameObject>>, engine::Ref<engine::GameObject>> result;
  bool activated = false;
};

TEST_F(ErasableMeshTest, HintCutsItsOutlineOutAsAPieceOfItsOwn) {
  struct HintCase {
    const char* name;
    std::vector<Vec2> outline;  // relative to the hint object at (0.5, 0.5) under the board
    bool hintPiece;
    int boardPaths;  // the hint's hole stays on the board when it is big enough
  };
  // Shifted by (0.5, 0.5), the first outline covers 0 to 1 on both axes and leaves the board with
  // an outer path and a hole, hence 2. The second is only 0.05 on a side, an area of 0.0025, and
  // the board keeps its single path.
  const HintCase cases[] = {{"big_enough", rubout_test::Box({-0.5f, -0.5f}, {0.5f, 0.5f}), true, 2},
                            {"too_small", rubout_test::Box({0, 0}, {0.05f, 0.05f}), false, 1}};
  for (const HintCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh capture for each case, so an error logged by one case cannot satisfy the check of
    // another.
    engine::LogCapture log;
    Erasable b =
        MakeErasable(std::string("Board_") + c.name, {0, 0}, {4, 4}, {rubout_test::Box({-2, -2}, {2, 2})});
    b.mesh->retainer = MakeRetainer({-2, 0}, {0.4f, 4.4f});
    // Being a child of the board is the only link between the two: nothing here hands the hint to
    // the board, and ActivateHint still has to reach it.
    engine::GameObject* hintObject = runtime.scene().CreateGameObject("Hint", b.mesh->gameObject());
    hintObject->transform().SetLocalPosition({0.5f, 0.5f, 0});
    auto* hintCollider = hintObject->AddComponent<engine::PolygonCollider2D>();
    hintCollider->SetIsTrigger(true);
    hintCollider->SetPoints(c.outline);
    auto* hint = hintObject->AddComponent<HintPart>();
    b.mesh->Init();
    b.mesh->ActivateHint();
    ASSERT_TRUE(hint->activated);
    // Set without any stroke: the hint alone counts as interaction.
    EXPECT_TRUE(b.mesh->WasInteracted());
    EXPECT_EQ(static_cast<bool>(hint->result.second), c.hintPiece);
    if (c.hintPiece) {
      EXPECT_EQ(hint->result.second->name(), b.mesh->gameObject()->name() + "_0(HINT)");
      EXPECT_TRUE(hint->result.first.empty()) << "the rest stays on the retainer";
    } else {
      EXPECT_TRUE(log.Contains("too small", engine::LogLevel::Error));
    }
    EXPECT_EQ(b.mesh->GetComponent<engine::PolygonCollider2D>()->pathCount(), c.boardPaths);
  }
}

// Rotation counts as the total of the object and its parent: 360 passes, and so does -90 under a
// parent at 90, while 30 alone or a parent's 90 alone does not. A scale other than 1 is refused on
// either of them, mirroring included.
TEST_F(ErasableMeshTest, PlacementTheCutCannotFollowIsRefused) {
  struct PlacementCase {
    const char* name;
    float rotation, parentRotation;
    engine::Vec3 scale, parentScale;
    bool usable;
  };
  const PlacementCase cases[] = {
      {"plain", 0, 0, {1, 1, 1}, {1, 1, 1}, true},
      // The collider follows its own scale, the drawn mesh and the cut do not.
      {"own_scale", 0, 0, {2, 1.5f, 1}, {1, 1, 1}, false},
      {"own_mirror", 0, 0, {-1, 1, 1}, {1, 1, 1}, false},
      {"full_turn", 360, 0, {1, 1, 1}, {1, 1, 1}, true},
      {"rotated", 30, 0, {1, 1, 1}, {1, 1, 1}, false},
      {"rotated_parent", 0, 90, {1, 1, 1}, {1, 1, 1}, false},
      {"turns_that_cancel", -90, 90, {1, 1, 1}, {1, 1, 1}, true},
      {"scaled_parent", 0, 0, {1, 1, 1}, {2, 2, 1}, false},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::LogCapture log;
    engine::GameObject* holder = runtime.scene().CreateGameObject(std::string("Holder_") + c.name, level);
    holder->transform().SetLocalRotation(c.parentRotation);
    holder->transform().SetLocalScale(c.parentScale);
    Erasable e = MakeErasable("Crate", {0, 0}, {4, 4}, {rubout_test::Box({-2, -2}, {2, 2})}, holder);
    e.mesh->transform().SetLocalRotation(c.rotation);
    e.mesh->transform().SetLocalScale(c.scale);
    e.mesh->Init();
    EXPECT_EQ(e.mesh->Enabled(), c.usable);
    // Checked both ways: an unusable board must log an error with its path, such as
    // Holder_rotated/Crate, and a usable one must not. The case name in the path keeps the cases
    // apart.
    EXPECT_EQ(log.Contains("Holder_" + std::string(c.name) + "/Crate", engine::LogLevel::Error), !c.usable);
    if (!c.usable) {
      Stroke(kAcross);  // an unusable erasable ignores strokes
      EXPECT_EQ(e.mesh->GetComponent<engine::PolygonCollider2D>()->pathCount(), 1);
    }
    // All cases put their board on the same spot of one scene, so this one is switched off before
    // the next is built.
    holder->SetActive(false);
  }
}

// The object gets neither a sprite nor a collider. Init has to refuse it with an error that names
// its path; the stroke and the hint that follow have no expectation beyond running through without
// a crash.
TEST_F(ErasableMeshTest, MissingPictureOrColliderMakesItUnusable) {
  engine::LogCapture log;
  engine::GameObject* go = runtime.scene().CreateGameObject("Bare", level);
  auto* mesh = go->AddComponent<PolygonCut::PhysicalErasableMesh>();
  mesh->Init();
  EXPECT_FALSE(mesh->Enabled());
  EXPECT_TRUE(log.Contains("Level/Bare", engine::LogLevel::Error));
  Stroke(kCentre);
  mesh->ActivateHint();
}

}  // namespace

namespace {

// The start shape is the union of the start mesh's triangles. It is built from their outline loops;
// the result must be the very shape a union of the triangles themselves gives.
TEST_F(ErasableMeshTest, StartShapeIsTheUnionOfTheStartMeshTriangles) {
  std::vector<Vec2> wavy;
  for (int i = 0; i < 200; ++i) {
    const float a = 2 * engine::kPi * static_cast<float>(i) / 200;
    // Even points lie at radius 1.5 and odd ones at 1.55, which makes 100 teeth and an outline
    // full of concave corners.
    const float r = 1.5f + ((i % 2) ? 0.05f : 0.0f);
    wavy.push_back({r * std::cos(a), r * std::sin(a)});
  }
  const std::vector<engine::PolygonPaths> shapes = {
      {rubout_test::Box({-2, -2}, {2, 2})},
      {rubout_test::Box({-2, -2}, {2, 2}), rubout_test::Box({-1, -1}, {0.5f, 1})},  // a hole
      {rubout_test::Box({-2, -2}, {-0.5f, 2}), rubout_test::Box({0.5f, -2}, {2, 2})},
      {rubout_test::Box({-2, -2}, {0, 0}), rubout_test::Box({0, 0}, {2, 2})},  // touching at a corner
      {wavy},
  };
  for (size_t s = 0; s < shapes.size(); ++s) {
    SCOPED_TRACE("shape " + std::to_string(s));
    // Placed off the origin on purpose of the comparison: the triangles below are taken from the
    // mesh vertices without any transform, so the two sides agree only while the mesh and the
    // start solution use the same coordinates.
    Erasable e = MakeErasable("Shape" + std::to_string(s), {3, -1}, {4, 4}, shapes[s]);
    e.mesh->Init();
    const engine::Mesh& mesh = *e.mesh->StartMesh();
    PolygonCut::Paths64 triangles;
    for (size_t i = 0; i + 2 < mesh.triangles().size(); i += 3) {
      triangles.push_back({VectorEx::ToVector2i(mesh.vertices()[mesh.triangles()[i]]),
                           VectorEx::ToVector2i(mesh.vertices()[mesh.triangles()[i + 1]]),
                           VectorEx::ToVector2i(mesh.vertices()[mesh.triangles()[i + 2]])});
    }
    // CreateSolution takes a clip path as well. This triangle lies about 100 units away from
    // shapes that end within 5, so it cuts nothing and what comes back is the plain union.
    const PolygonCut::Path64 far = {VectorEx::ToVector2i(Vec2{100, 100}),
                                    VectorEx::ToVector2i(Vec2{101, 101}),
                                    VectorEx::ToVector2i(Vec2{103, 105})};
    const PolygonCut::Paths64 unioned = PolygonCut::PolygonsExecutor::CreateSolution(triangles, far);
    const PolygonCut::Paths64& start = e.mesh->Executor()->StartSolution();
    ASSERT_EQ(start.size(), unioned.size());
    EXPECT_EQ(PolygonCut::Area(start), PolygonCut::Area(unioned));
    // Compared path by path as well, with the sign: equal totals could hide an outer and a hole
    // that are off by the same amount, or paths in another order.
    for (size_t i = 0; i < start.size(); ++i) {
      EXPECT_EQ(PolygonCut::Area(start[i]), PolygonCut::Area(unioned[i])) << "path " << i;
    }
    EXPECT_EQ(e.mesh->Executor()->StartAreaSize(), std::fabs(PolygonCut::Area(unioned)));
    // Nothing left over between the two: each is the other minus nothing.
    EXPECT_TRUE(PolygonCut::Difference(start, unioned).empty());
    EXPECT_TRUE(PolygonCut::Difference(unioned, start).empty());
    e.mesh->gameObject()->SetActive(false);
  }
}

// Each held frame cuts only the groups of paths the stroke's box meets (or the simplification
// changed); the others are carried through in their places, and the shape is the full cut's shape.
TEST(CutTouched, CarriesUntouchedGroupsThroughInPlace) {
  using PolygonCut::Path64;
  using PolygonCut::Paths64;
  // Counter-clockwise with y pointing up, so its Area is positive. The hole helper reverses the
  // points, which turns the sign, and a negative area is what marks a hole.
  auto square = [](int64_t x, int64_t y, int64_t size) {
    return Path64{{x, y}, {x + size, y}, {x + size, y + size}, {x, y + size}};
  };
  auto hole = [&](int64_t x, int64_t y, int64_t size) {
    Path64 p = square(x, y, size);
    return Path64(p.rbegin(), p.rend());
  };
  // Three islands in a row, the middle one with a hole; each as the clipper gives it.
  const Paths64 shape = PolygonCut::Difference({square(0, 0, 100000), square(200000, 0, 100000),
                                                hole(240000, 40000, 20000), square(400000, 0, 100000)},
                                               {});
  // The case table refers to these paths by index: 0 is the first island, 1 the middle one, 2 its
  // hole and 3 the last.
  ASSERT_EQ(shape.size(), 4u);
  struct Case {
    const char* name;
    Path64 stroke;
    std::vector<std::pair<size_t, size_t>> carried;  // (place in the output, path of shape) unchanged
  };
  // A hole is cut together with its outer. The third stroke covers x from 290000 to 310000 and
  // meets only the outer's corner, well away from the hole that ends at 260000, yet paths 1 and 2
  // both drop out of the carried list.
  const Case cases[] = {
      {"far away", square(900000, 900000, 1000), {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
      {"bites the first", square(90000, 90000, 20000), {{1, 1}, {2, 2}, {3, 3}}},
      {"bites the middle outer, away from its hole", square(290000, 90000, 20000), {{0, 0}, {3, 3}}},
      {"bites the last", square(490000, 0, 20000), {{0, 0}, {1, 1}, {2, 2}}},
      {"no stroke", {}, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The same paths go in as the shape before and after simplification, so none counts as changed
    // and the stroke's box alone decides what is cut.
    const Paths64 out = PolygonCut::PolygonsExecutor::CutTouched(shape, shape, c.stroke);
    const Paths64 full = PolygonCut::PolygonsExecutor::CreateSolution(shape, c.stroke);
    EXPECT_EQ(PolygonCut::Area(out), PolygonCut::Area(full));
    // Neither shape has any area outside the other, so both cover the same region, whatever points
    // their outlines use.
    EXPECT_TRUE(PolygonCut::Difference(out, full).empty());
    EXPECT_TRUE(PolygonCut::Difference(full, out).empty());
    ASSERT_EQ(out.size(), full.size());
    // Carried paths are the very paths given, in their places; the cut takes the place of the first
    // path it replaces.
    for (const auto& [at, from] : c.carried) EXPECT_EQ(out[at], shape[from]) << "output path " << at;
    // With all paths carried the output may equal the input; otherwise the stroke must have left a
    // mark.
    if (c.carried.size() < shape.size()) {
      EXPECT_NE(out, shape);
    }
    // Every hole still directly follows an outer.
    EXPECT_GT(PolygonCut::Area(out.front()), 0);
  }
  // A path the simplification changed goes through the clipper even when the stroke misses it: the
  // simplified outline may cross itself, and only the clipper mends that.
  Paths64 before = shape;
  // before and simplified differ in path 0 alone, so that path has to go through the clipper
  // although the stroke is far off.
  before[0].push_back({0, 50000});
  Paths64 simplified = shape;
  // The diagonals cross at (50000, 50000) and form two triangles of opposite winding, whose signed
  // areas cancel to 0. Once the clipper has resolved the crossing the total must be larger than
  // that of the raw paths, which is what the last check asks for.
  simplified[0] = {{0, 0}, {100000, 100000}, {100000, 0}, {0, 100000}};  // a bow tie
  const Paths64 out =
      PolygonCut::PolygonsExecutor::CutTouched(before, simplified, square(900000, 900000, 1000));
  const Paths64 full = PolygonCut::PolygonsExecutor::CreateSolution(simplified, {});
  EXPECT_EQ(PolygonCut::Area(out), PolygonCut::Area(full));
  EXPECT_GT(PolygonCut::Area(out), PolygonCut::Area(simplified));
}

// Held frames over long jagged and random outlines, with holes and islands, bitten at their edges,
// punched inside and missed: each frame's cut must be the full cut's shape, exactly, with every
// hole after an outer.
TEST(CutTouched, CutsLongOutlinesExactlyAsTheFullCut) {
  using PolygonCut::Path64;
  using PolygonCut::Paths64;
  // A fixed seed and a generator of its own give the same sequence on each run; the unsigned
  // arithmetic wraps at 2^32 by definition.
  uint32_t seed = 4242;
  auto uniform = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping the low 8 bits leaves 24, and dividing by 2^24 = 16777216 gives a value from 0 up
    // to, but not including, 1.
    return static_cast<double>(seed >> 8) / 16777216.0;
  };
  // Walks n points round (cx, cy) and stores them at 100000 to the unit. Random radii fall between
  // 0.8 r and r, and tooth then plays no part; otherwise odd points are pulled in by tooth, so r =
  // 4 with 0.05 alternates between 4 and 3.95. Negating the angle reverses the winding, which
  // makes the ring a hole.
  auto ring = [&](int n, double cx, double cy, double r, double tooth, bool random, bool clockwise) {
    Path64 p;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n * (clockwise ? -1 : 1);
      const double radius = random ? r * (0.8 + 0.2 * uniform()) : r - ((i % 2) ? tooth : 0);
      p.push_back(
          {std::llround((cx + radius * std::cos(a)) * 1e5), std::llround((cy + radius * std::sin(a)) * 1e5)});
    }
    return p;
  };
  struct Case {
    const char* name;
    int vertices;
    bool random, holes;
  };
  const Case cases[] = {{"jagged 100", 100, false, false},        {"jagged 1000", 1000, false, false},
                        {"jagged 4000", 4000, false, false},      {"random 1000", 1000, true, false},
                        {"jagged with holes", 2000, false, true}, {"random with holes", 2000, true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Paths64 start = {ring(c.vertices, 0, 0, 4, 0.05, c.random, false)};
    if (c.holes) {
      // The rings are laid out so that they don't cross even at random radii: the outer one stays
      // at about 3.2 or more, this hole ends at 1 + 1.5 = 2.5 from the centre, and the island of
      // 0.7 fits inside the hole's smallest radius of 1.2.
      start.push_back(ring(c.vertices / 2, 1, 0, 1.5, 0.05, c.random, true));    // a hole
      start.push_back(ring(c.vertices / 4, 1, 0, 0.7, 0.05, c.random, false));   // an island in it
      start.push_back(ring(c.vertices / 4, -2, -1, 0.6, 0.05, c.random, true));  // another hole
    }
    // One pass through the clipper puts the rings into the form that later frames get from the cut
    // before them.
    Paths64 shape = PolygonCut::Difference(start, {});
    for (int frame = 0; frame < 12; ++frame) {
      // Mostly bites at the edge, sometimes a punch inside or a stroke that misses.
      const double a = 2 * M_PI * uniform();
      // Frames 3, 7 and 11 punch within 1 unit of the centre, and frames 4 and 9 miss, as a stroke
      // at distance 7 with a radius below 1.1 stays clear of the outline at 4. The other seven are
      // centred on the edge and bite it.
      const double d = frame % 4 == 3 ? 1.0 * uniform() : (frame % 5 == 4 ? 7.0 : 4.0);
      const Path64 stroke = ring(20, d * std::cos(a), d * std::sin(a), 0.3 + 0.8 * uniform(), 0, false, true);
      const Paths64 simplified =
          PolygonCut::SimplifyPaths(shape, PolygonCut::PolygonsExecutor::kSimplifyEpsilon);
      const Paths64 got = PolygonCut::PolygonsExecutor::CutTouched(shape, simplified, stroke);
      const Paths64 full = PolygonCut::PolygonsExecutor::CreateSolution(simplified, stroke);
      // An ASSERT, since each later frame starts from this result and would carry the same
      // difference on.
      ASSERT_EQ(PolygonCut::Area(got), PolygonCut::Area(full)) << "frame " << frame;
      EXPECT_TRUE(PolygonCut::Difference(got, full).empty()) << "frame " << frame;
      EXPECT_TRUE(PolygonCut::Difference(full, got).empty()) << "frame " << frame;
      // front() below needs at least one path.
      ASSERT_FALSE(got.empty());
      EXPECT_GT(PolygonCut::Area(got.front()), 0) << "frame " << frame << ": a hole before any outer";
      // The next frame cuts the result of this one, as in a held stroke, so a difference could
      // build up over the 12 frames.
      shape = got;
    }
  }
}

// The start outline skips the clipper only where the clipper would give the very loop back.
TEST(MergedOutline, IsTheClippersOwnAnswer) {
  using PolygonCut::Path64;
  using PolygonCut::Paths64;
  auto jagged = [](int n, double r, bool clockwise) {
    Path64 p;
    for (int i = 0; i < n; ++i) {
      const double a = 2 * M_PI * i / n * (clockwise ? -1 : 1);
      const double radius = r - ((i % 2) ? 0.05 : 0);
      p.push_back({std::llround(radius * std::cos(a) * 1e5), std::llround(radius * std::sin(a) * 1e5)});
    }
    return p;
  };
  // Same cycle of points, wherever each starts.
  auto sameCycle = [](const Path64& a, const Path64& b) {
    if (a.size() != b.size()) return false;
    // Tries each place where b holds a's first point. Stopping at the first would not do, as a
    // point can occur twice: figureEight passes (100000, 100000) two times. Both paths are walked
    // forwards, so the direction has to match too.
    for (size_t s = 0; s < b.size(); ++s) {
      if (!(b[s] == a[0])) continue;
      bool all = true;
      for (size_t i = 0; all && i < a.size(); ++i) all = a[i] == b[(s + i) % b.size()];
      if (all) return true;
    }
    return false;
  };
  // At 100 units out this clip touches none of the loops below, which reach no further than 4 from
  // the origin along either axis.
  const Path64 far = {{10000000, 10000000}, {10100000, 10100000}, {10300000, 10500000}};
  const Path64 straight = {
      {0, 0}, {50000, 0}, {100000, 0}, {100000, 100000}, {0, 100000}};  // a point mid-edge
  // Two squares joined at (100000, 100000), a point that the single loop visits twice.
  const Path64 figureEight = {{0, 0},           {100000, 0},      {100000, 100000}, {200000, 100000},
                              {200000, 200000}, {100000, 200000}, {100000, 100000}, {0, 100000}};
  // Besides plain loops there are ones that are wound clockwise, touch themselves, come with a
  // second loop or repeat a point. Whether MergedOutline used the clipper is not visible here;
  // only its answer is compared with that of CreateSolution.
  const std::vector<Paths64> cases = {{jagged(500, 2, false)},
                                      {jagged(3000, 4, false)},
                                      {straight},
                                      {jagged(500, 2, true)},
                                      {figureEight},
                                      {jagged(500, 2, false), jagged(100, 1, true)},
                                      {Path64{{0, 0}, {100000, 0}, {100000, 0}, {0, 100000}}}};
  for (size_t c = 0; c < cases.size(); ++c) {
    SCOPED_TRACE("case " + std::to_string(c));
    const Paths64 got = PolygonCut::PolygonsExecutor::MergedOutline(cases[c], far);
    const Paths64 full = PolygonCut::PolygonsExecutor::CreateSolution(cases[c], far);
    ASSERT_EQ(got.size(), full.size());
    // Paths have to come in the same order, but each may start at another point of its cycle.
    for (size_t i = 0; i < got.size(); ++i) EXPECT_TRUE(sameCycle(got[i], full[i])) << "path " << i;
  }
  // A clip that reaches the loop is always the clipper's.
  const Paths64 bitten = PolygonCut::PolygonsExecutor::MergedOutline(
      {jagged(500, 2, false)}, {{190000, -10000}, {250000, -10000}, {250000, 10000}});
  // The loop's radius alternates between 200000 and 195000. The clip's first corner is about
  // 190263 from the centre, inside even the notches, so the clip does bite.
  EXPECT_EQ(PolygonCut::Area(bitten),
            PolygonCut::Area(PolygonCut::PolygonsExecutor::CreateSolution(
                {jagged(500, 2, false)}, {{190000, -10000}, {250000, -10000}, {250000, 10000}})));
}

}  // namespace
