/*
 * Feeds hand-made clip regions to the slicer and checks where each one goes: it stays on the
 * erasable's collider, becomes a falling piece, or vanishes for being too small. The fixture
 * supplies an initialised 4 x 4 crate and, where a case asks for it, a retainer along its left
 * edge. ExecuteWithRetainer edits the region list in place, leaving just what stays, so the tests
 * build or copy a list for each call and read any input area beforehand. Later tests follow a new
 * piece further, through its copied looks, its body settings, its mass at the first frame and its
 * fall.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/physics/physics_material2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/mass_multiplier.h"
#include "game/geometry/slicer.h"
#include "game/geometry/vector_ex.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using engine::Vec2;
using PolygonCut::Path64;
using PolygonCut::Paths64;
using PolygonCut::Slicer;

// A rectangle in clipping units, counter-clockwise (an outer) or clockwise (a hole).
Path64 Rect64(Vec2 min, Vec2 max, bool hole = false) {
  Path64 p = {VectorEx::ToVector2i(min), VectorEx::ToVector2i(Vec2{max.x, min.y}), VectorEx::ToVector2i(max),
              VectorEx::ToVector2i(Vec2{min.x, max.y})};
  // Reversing the order turns the signed area negative, which is what marks the ring as a hole.
  if (hole) std::reverse(p.begin(), p.end());
  return p;
}

// Disabled switches off the collider and Inactive its whole object. In both states a retainer is
// still passed to the slicer but must hold nothing.
enum class RetainerState { None, Active, Disabled, Inactive };

// The number in a piece name is the region's index in the input, so gaps show which regions stayed
// or vanished. mainPaths counts the paths left on the erasable, holes included.
struct SliceCase {
  const char* name;
  Paths64 regions;
  RetainerState retainer;
  std::vector<std::string> pieceNames;
  int mainPaths;
  bool wasFullyErased;
  // Signed area (square units) of the regions that vanish; NaN skips the area check.
  double vanishedArea;
};

// The erasable "Crate": a 4 x 4 picture at (1, 2); the retainer holds its left edge.
class SlicerTest : public rubout_test::ErasingScene, public testing::WithParamInterface<SliceCase> {
 protected:
  // The mesh is initialised before a test slices it, and the assertion stops the test early if it
  // did not come up enabled. The material is set here so that a test can check that pieces share
  // the same object.
  void SetUp() override {
    ErasingScene::SetUp();
    crate = MakeErasable("Crate", {1, 2}, {4, 4}, {rubout_test::Box({-2, -2}, {2, 2})});
    crate.mesh->Init();
    ASSERT_TRUE(crate.mesh->Enabled());
    collider = crate.mesh->GetComponent<engine::PolygonCollider2D>();
    collider->SetSharedMaterial(
        std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.7f, 0.1f}));
  }

  engine::PolygonCollider2D* collider = nullptr;
  Erasable crate;
};

TEST_P(SlicerTest, PlacesEveryRegion) {
  const SliceCase& c = GetParam();
  engine::Collider2D* retainer = nullptr;
  if (c.retainer != RetainerState::None) {
    // Centred 1.85 left of the crate and 0.5 wide, the retainer spans -2.1 to -1.6 in the crate's
    // own coordinates. It overlaps regions that start at -2 and misses those that start at 0.2.
    retainer = MakeRetainer({1 - 1.85f, 2}, {0.5f, 4.2f});
    if (c.retainer == RetainerState::Disabled) retainer->SetEnabled(false);
    if (c.retainer == RetainerState::Inactive) retainer->gameObject()->SetActive(false);
  }
  // A copy, since the call removes from this list whatever leaves the erasable.
  Paths64 solutions = c.regions;
  // Has to be read before the call changes the list. The division turns clipping units into square
  // world units, as 100000 squared is 1e10.
  const double inputArea = PolygonCut::Area(solutions) / 1e10;

  const PolygonCut::SliceResult result =
      Slicer::ExecuteWithRetainer(*crate.mesh, collider, {}, retainer, solutions, false);

  std::vector<std::string> names;
  for (const auto& piece : result.newPieces) names.push_back(piece->name());
  EXPECT_EQ(names, c.pieceNames);
  EXPECT_EQ(result.newPiecesCount, static_cast<int>(c.pieceNames.size()));
  EXPECT_EQ(result.wasFullyErased, c.wasFullyErased);
  EXPECT_EQ(collider->pathCount(), c.mainPaths);
  // What stays on the erasable is exactly what is left in the clip state, in order.
  ASSERT_EQ(static_cast<int>(solutions.size()), c.mainPaths);
  for (int i = 0; i < c.mainPaths; ++i) {
    std::vector<Vec2> expected;
    for (const auto& p : solutions[i]) expected.push_back(VectorEx::ToVector2f(p));
    EXPECT_EQ(collider->GetPath(i), expected) << "path " << i;
  }

  // The vanished area is signed. Filling the 0.2 x 0.2 hole adds material, so that case gives
  // -0.04 and the kept area is 15.96 + 0.04 = 16.
  if (!std::isnan(c.vanishedArea)) {
    double kept = collider->area();
    for (const auto& piece : result.newPieces)
      kept += piece->GetComponent<engine::PolygonCollider2D>()->area();
    EXPECT_NEAR(kept, inputArea - c.vanishedArea, 1e-4) << "area is conserved but for what vanished";
  }
}

// Two halves of the crate in its own coordinates, each 1.8 x 4, with a gap of 0.4 between them as
// if a stroke had cut through the middle.
const Vec2 kLeftMin{-2, -2}, kLeftMax{-0.2f, 2}, kRightMin{0.2f, -2}, kRightMax{2, 2};
// For the case where a hole comes before its outer: the input sums to 16 - 1 = 15, yet the hole
// becomes a piece of its own, so the conservation check does not apply.
const double kNaN = std::nan("");

// Sizes are easiest to follow in square clipping units. A 0.05 x 0.05 region is 2.5e7, below 5e7,
// so it vanishes even without a retainer. A 0.3 x 0.3 region is 9e8: large enough to fall, but as
// it touches the retainer it is held to the 1e9 limit and vanishes. In the ring cases a hole
// follows its outer and shares its fate, unless it is small enough to be filled.
INSTANTIATE_TEST_SUITE_P(
    Regions, SlicerTest,
    testing::Values(SliceCase{"halves_without_retainer",
                              {Rect64(kLeftMin, kLeftMax), Rect64(kRightMin, kRightMax)},
                              RetainerState::None,
                              {"Crate_0", "Crate_1"},
                              0,
                              false,
                              0},
                    SliceCase{"all_too_small",
                              {Rect64({-1, -1}, {-0.95f, -0.95f}), Rect64({1, 1}, {1.05f, 1.05f})},
                              RetainerState::None,
                              {},
                              0,
                              true,
                              2 * 0.0025},
                    SliceCase{"retained_and_cut_off",
                              {Rect64(kLeftMin, kLeftMax), Rect64(kRightMin, kRightMax)},
                              RetainerState::Active,
                              {"Crate_1"},
                              1,
                              false,
                              0},
                    SliceCase{"disabled_retainer_holds_nothing",
                              {Rect64(kLeftMin, kLeftMax), Rect64(kRightMin, kRightMax)},
                              RetainerState::Disabled,
                              {"Crate_0", "Crate_1"},
                              0,
                              false,
                              0},
                    SliceCase{"retainer_on_inactive_object_holds_nothing",
                              {Rect64(kLeftMin, kLeftMax), Rect64(kRightMin, kRightMax)},
                              RetainerState::Inactive,
                              {"Crate_0", "Crate_1"},
                              0,
                              false,
                              0},
                    // 0.3 x 0.3 = 9e8 square clipping units, touching the retainer: neither stays nor falls.
                    SliceCase{"small_retained_region_vanishes",
                              {Rect64({-2, 0}, {-1.7f, 0.3f})},
                              RetainerState::Active,
                              {},
                              0,
                              true,
                              0.09},
                    SliceCase{"ring_on_the_retainer_keeps_its_hole",
                              {Rect64({-2, -2}, {2, 2}), Rect64({-0.5f, -0.5f}, {0.5f, 0.5f}, true)},
                              RetainerState::Active,
                              {},
                              2,
                              false,
                              0},
                    SliceCase{"ring_on_the_retainer_fills_a_small_hole",
                              {Rect64({-2, -2}, {2, 2}), Rect64({-0.1f, -0.1f}, {0.1f, 0.1f}, true)},
                              RetainerState::Active,
                              {},
                              1,
                              false,
                              -0.04},
                    SliceCase{"ring_without_retainer_falls_with_its_hole",
                              {Rect64({-2, -2}, {2, 2}), Rect64({-0.5f, -0.5f}, {0.5f, 0.5f}, true)},
                              RetainerState::None,
                              {"Crate_0"},
                              0,
                              false,
                              0},
                    SliceCase{"hole_before_its_outer_is_a_region_of_its_own",
                              {Rect64({-0.5f, -0.5f}, {0.5f, 0.5f}, true), Rect64({-2, -2}, {2, 2})},
                              RetainerState::None,
                              {"Crate_0", "Crate_1"},
                              0,
                              false,
                              kNaN},
                    SliceCase{"names_skip_what_stays",
                              {Rect64(kRightMin, {2, -0.2f}), Rect64(kLeftMin, kLeftMax),
                               Rect64({0.2f, 0.2f}, kRightMax)},
                              RetainerState::Active,
                              {"Crate_0", "Crate_2"},
                              1,
                              false,
                              0},
                    // Exactly 1e9 stays on the erasable and exactly 5e7 falls: the comparisons are strict.
                    SliceCase{"thresholds_are_strict",
                              {Rect64({-2, 0}, {-1, 0.1f}), Rect64({0.5f, 1}, {0.55f, 1.1f})},
                              RetainerState::Active,
                              {"Crate_1"},
                              1,
                              false,
                              0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SlicerTest, ThresholdRegionsHaveTheirNominalAreas) {
  // Guards the case above: the conversions must give exactly the areas the thresholds name.
  EXPECT_EQ(std::fabs(PolygonCut::Area(Rect64({-2, 0}, {-1, 0.1f}))),
            Slicer::areasSizeDestroyThresholdForStatic);
  // 0.05 x 0.1 world units are 5000 x 10000 clipping units, exactly 5e7. One unit of rounding on a
  // side would move the region off the limit, and the strict comparison would no longer be tested.
  EXPECT_EQ(std::fabs(PolygonCut::Area(Rect64({0.5f, 1}, {0.55f, 1.1f}))), Slicer::areasSizeDestroyThreshold);
}

// Tag and layer get values of their own first, so a piece that merely kept defaults would fail.
TEST_F(SlicerTest, PieceTakesTheErasablesPlaceLooksAndSettings) {
  crate.mesh->gameObject()->SetTag("Puzzle");
  crate.mesh->gameObject()->SetLayer(3);
  crate.mesh->gameObject()->transform().SetLocalScale({1, 1, 1});
  Paths64 solutions = {Rect64(kRightMin, kRightMax)};
  const auto result = Slicer::ExecuteWithRetainer(*crate.mesh, collider, {}, nullptr, solutions, false);
  ASSERT_EQ(result.newPiecesCount, 1);
  engine::GameObject* piece = result.newPieces[0].get();
  EXPECT_EQ(piece->tag(), "Puzzle");
  EXPECT_EQ(piece->layer(), 3);
  EXPECT_EQ(piece->parent(), level);
  // The piece stands where the crate stands, so its outline can keep the crate's local coordinates
  // and still appear in the same place.
  EXPECT_EQ(piece->transform().position(), (engine::Vec3{1, 2, 0}));
  EXPECT_NE(piece->GetComponent<SlicedObject>(), nullptr);
  EXPECT_FALSE(piece->GetComponent<SlicedObject>()->hasAttachment);
  ASSERT_NE(piece->GetComponent<engine::SortingGroup>(), nullptr);
  // This test never sets the sorting order, so the 7 comes from the scene the fixture builds.
  EXPECT_EQ(piece->GetComponent<engine::SortingGroup>()->sortingOrder(), 7);
  auto* body = piece->GetComponent<engine::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->bodyType(), engine::RigidbodyType2D::Dynamic);
  EXPECT_TRUE(body->useAutoMass());
  auto* pieceCollider = piece->GetComponent<engine::PolygonCollider2D>();
  EXPECT_EQ(pieceCollider->sharedMaterial(), collider->sharedMaterial());
  // The region is 1.8 wide and 4 high, so at density 1 the mass is 7.2.
  EXPECT_NEAR(body->mass(), 1.8f * 4, 1e-4f) << "automatic mass from the collider, density 1";

  engine::GameObject* meshChild = piece->Find("Mesh");
  ASSERT_NE(meshChild, nullptr);
  auto* mesh = meshChild->GetComponent<CompositeMeshComponent>();
  ASSERT_NE(mesh, nullptr);
  const auto shown = meshChild->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_TRUE(shown);
  // What is drawn must cover the same area as what collides.
  EXPECT_NEAR(rubout_test::MeshArea(*shown), pieceCollider->area(), 1e-4);
}

// With the last argument true the call only adds a piece, marked by a suffix in its name. The
// erasable keeps its paths, and although none of the given region stays on it, it is not reported
// as fully erased.
TEST_F(SlicerTest, HintPassMakesOneNamedPieceAndLeavesTheErasableAlone) {
  const int paths = collider->pathCount();
  Paths64 hint = {Rect64({-1, -1}, {0, 0})};
  const auto result = Slicer::ExecuteWithRetainer(*crate.mesh, collider, {}, nullptr, hint, true);
  ASSERT_EQ(result.newPiecesCount, 1);
  EXPECT_EQ(result.newPieces[0]->name(), "Crate_0(HINT)");
  EXPECT_EQ(collider->pathCount(), paths);
  EXPECT_FALSE(result.wasFullyErased);
}

// An empty list outside the hint pass means that nothing is left: the old path is removed from the
// collider and the erasable counts as fully erased, with no piece made.
TEST_F(SlicerTest, EmptyRegionSetEmptiesTheErasable) {
  Paths64 none;
  const auto result = Slicer::ExecuteWithRetainer(*crate.mesh, collider, {}, nullptr, none, false);
  EXPECT_EQ(result.newPiecesCount, 0);
  EXPECT_TRUE(result.wasFullyErased);
  EXPECT_EQ(collider->pathCount(), 0);
}

// The settings given to a piece, followed by the values its body must then have.
struct BodyCase {
  const char* name;
  CustomRigidbodyData data;
  bool simulated;
  float drag, angularDrag, gravityScale;
  bool massMultiplied;
  engine::CollisionDetectionMode2D mode;
};

// Reuses the crate fixture under another suite name. The tests here are plain TEST_F, with no
// SliceCase behind them, so they must not call GetParam.
class PieceBodyTest : public SlicerTest {};

TEST_F(PieceBodyTest, SettingsApplyOnlyAboveTheirFloors) {
  // The expected drags are read from an untouched body, so the test holds whatever the engine's
  // defaults are.
  const engine::Rigidbody2D& defaults =
      *runtime.scene().CreateGameObject("Defaults")->AddComponent<engine::Rigidbody2D>();
  // A zero or negative drag leaves the body's default in place, and gravity has a floor of 0.01
  // that is itself excluded: 0.01 gives the normal scale of 1, while 0.011 is used as it stands. A
  // zero mass multiplier adds no component.
  const BodyCase cases[] = {
      {"all_zero",
       {},
       true,
       defaults.drag(),
       defaults.angularDrag(),
       1,
       false,
       engine::CollisionDetectionMode2D::Discrete},
      {"set",
       {false, engine::CollisionDetectionMode2D::Continuous, 0.5f, 0.7f, 2, 3},
       true,
       0.5f,
       0.7f,
       3,
       true,
       engine::CollisionDetectionMode2D::Continuous},
      {"negative_and_floor",
       {true, engine::CollisionDetectionMode2D::Discrete, -1, -1, 0, 0.01f},
       false,
       defaults.drag(),
       defaults.angularDrag(),
       1,
       false,
       engine::CollisionDetectionMode2D::Discrete},
      {"just_above_gravity_floor",
       {false, engine::CollisionDetectionMode2D::Discrete, 0, 0, 0, 0.011f},
       true,
       defaults.drag(),
       defaults.angularDrag(),
       0.011f,
       false,
       engine::CollisionDetectionMode2D::Discrete},
  };
  for (const BodyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Calls the object-making step directly with index 4, which only supplies the number in the
    // name; no regions are involved.
    engine::GameObject* piece = Slicer::CreatePieceObject(*crate.mesh->gameObject(), 4, c.data, false);
    EXPECT_EQ(piece->name(), "Crate_4");
    auto* body = piece->GetComponent<engine::Rigidbody2D>();
    EXPECT_EQ(body->simulated(), c.simulated);
    EXPECT_EQ(body->drag(), c.drag);
    EXPECT_EQ(body->angularDrag(), c.angularDrag);
    EXPECT_EQ(body->gravityScale(), c.gravityScale);
    EXPECT_EQ(body->collisionDetectionMode(), c.mode);
    EXPECT_EQ(piece->GetComponent<PolygonCut::MassMultiplier>() != nullptr, c.massMultiplied);
  }
}

TEST_F(PieceBodyTest, MassMultiplierScalesTheAutomaticMassOnceAtTheFirstFrame) {
  CustomRigidbodyData data;
  data.massMultiplier = 2.5f;
  Paths64 solutions = {Rect64(kRightMin, kRightMax)};
  const auto result = Slicer::ExecuteWithRetainer(*crate.mesh, collider, data, nullptr, solutions, false);
  ASSERT_EQ(result.newPiecesCount, 1);
  auto* body = result.newPieces[0]->GetComponent<engine::Rigidbody2D>();
  // Must be read before the first frame, when the mass still comes from the collider alone.
  const float automatic = body->mass();
  runtime.RunFrame();
  // Automatic mass has to be off afterwards, since a mass taken from the collider would not keep
  // the factor.
  EXPECT_FALSE(body->useAutoMass());
  EXPECT_NEAR(body->mass(), automatic * 2.5f, 1e-4f);
  auto* multiplier = result.newPieces[0]->GetComponent<PolygonCut::MassMultiplier>();
  EXPECT_FALSE(multiplier->enabled());
  // A second application would give 6.25 times the automatic mass, so further frames would reveal
  // it.
  runtime.RunFrames(3);
  EXPECT_NEAR(body->mass(), automatic * 2.5f, 1e-4f) << "acts exactly once";
}

// Pieces fall under gravity as their settings say: not at all, at the default, or faster.
TEST_F(PieceBodyTest, PiecesFallAsTheirSettingsSay) {
  CustomRigidbodyData still;
  still.notSimulate = true;
  CustomRigidbodyData heavy;
  heavy.OverridenGravity = 2;
  CustomRigidbodyData draggy;
  draggy.linearDrag = 5;
  std::vector<engine::Rigidbody2D*> bodies;
  // The order matters: default, not simulated, double gravity, drag. The bodies and the drops
  // below use the same indices.
  const CustomRigidbodyData settings[] = {{}, still, heavy, draggy};
  for (const auto& data : settings) {
    // Built anew in each round, because the call empties the list when nothing is retained.
    Paths64 solutions = {Rect64(kRightMin, kRightMax)};
    bodies.push_back(Slicer::ExecuteWithRetainer(*crate.mesh, collider, data, nullptr, solutions, false)
                         .newPieces[0]
                         ->GetComponent<engine::Rigidbody2D>());
  }
  // Apart, so they do not touch each other.
  for (size_t i = 0; i < bodies.size(); ++i) bodies[i]->transform().SetPosition({10.0f * i, 0, 0});
  for (auto* b : bodies) b->gameObject()->SetLayer(0);
  runtime.RunFrames(30);
  // Each body starts at height 0, so the negated height is the distance fallen.
  const float drop[] = {-bodies[0]->transform().position().y, -bodies[1]->transform().position().y,
                        -bodies[2]->transform().position().y, -bodies[3]->transform().position().y};
  EXPECT_GT(drop[0], 1.0f);
  EXPECT_EQ(drop[1], 0.0f) << "not simulated";
  // From rest, the distance fallen in a given time grows in proportion to the acceleration, so
  // double gravity gives double the drop.
  EXPECT_NEAR(drop[2] / drop[0], 2.0f, 0.05f) << "gravity scale 2";
  EXPECT_LT(drop[3], drop[0] * 0.7f) << "linear drag slows the fall";
}

}  // namespace
