/*
 * Checks what colliders cover, how overlap queries pick and order them, and how a composite merges
 * its sources into paths and a mesh. Shapes are built from paths, sizes and transforms, then
 * probed through the collider itself and through the world, and the two must agree. Many queries
 * follow a change directly, without a frame, so shapes have to be current when asked. Bad input
 * takes one of two routes: it is refused and the old data stays, or it is stored but yields no
 * shape. The composite tests share a fixture that keeps its body out of the simulation while shape
 * and mesh data remain available.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/circle_collider2d.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/polygon_decomposition.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics_test_support.h"

namespace {

using engine::PolygonCollider2D;
using engine::PolygonPaths;
using engine::Vec2;
using namespace physics_test;

class PhysicsColliderTest : public testing::Test {
 protected:
  PolygonCollider2D* Polygon(const std::string& name, const PolygonPaths& paths, Vec2 position = {0, 0}) {
    auto* go = rt.scene().CreateGameObject(name);
    go->transform().SetPosition({position.x, position.y, 0});
    auto* c = go->AddComponent<PolygonCollider2D>();
    // The count is set first so that the indices passed to SetPath exist. An empty list leaves the
    // collider without paths, which the batch query test uses.
    c->SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) c->SetPath(static_cast<int>(i), paths[i]);
    return c;
  }

  engine::Runtime rt;
};

// A 4 x 4 square with a 2 x 2 hole, then a separate island, all under the even-odd rule.
TEST_F(PhysicsColliderTest, PolygonWithHoleAnswersPointsExactly) {
  // Here Rect takes two opposite corners. The points are local and the object sits at (10, 0), so
  // the probes are shifted by 10 in x. The area is 16 - 4 + 1 = 13.
  auto* c = Polygon("Frame", {Rect({-2, -2}, {2, 2}), Rect({-1, -1}, {1, 1}), Rect({5, 5}, {6, 6})}, {10, 0});
  struct Probe {
    Vec2 point;
    bool inside;
  } probes[] = {
      {{10, 0}, false},        // the hole's middle
      {{10.9f, 0.9f}, false},  // just inside the hole
      {{11.5f, 1.5f}, true},   // the ring
      {{8.1f, -1.9f}, true},   // near the outer corner
      {{12.1f, 0}, false},     // just outside
      {{15.5f, 5.5f}, true},   // the island
  };
  for (const auto& p : probes) {
    EXPECT_EQ(c->OverlapPoint(p.point), p.inside) << p.point.x << "," << p.point.y;
    // The frame is the only collider in this world, so the world query must return it exactly
    // where its own test says inside.
    EXPECT_EQ(engine::Physics2D::OverlapPoint(p.point) == c, p.inside) << "world query at " << p.point.x;
  }
  EXPECT_NEAR(c->area(), 13.0f, 1e-3f);
}

// The batch query must agree with one exact query per point, wherever the points fall: on
// corners and edges, just outside, in holes, on turned and scaled bodies, on circles and boxes.
TEST_F(PhysicsColliderTest, OverlapAnyPointAgreesWithOverlapPointEverywhere) {
  auto* ring = Polygon("Ring", {Rect({-2, -2}, {2, 2}), Rect({-1, -1}, {1, 1})}, {3, 1});
  // Rotation together with uneven scale takes the ring's edges off the axes, so a plain bounding
  // box test could not give the right answers.
  ring->transform().SetRotation(30);
  ring->transform().SetLocalScale({1.5f, 0.7f, 1});
  auto* circleGo = rt.scene().CreateGameObject("Circle");
  circleGo->transform().SetPosition({-4, 2, 0});
  auto* circle = circleGo->AddComponent<engine::CircleCollider2D>();
  circle->SetRadius(0.8f);
  auto* boxGo = rt.scene().CreateGameObject("Box");
  boxGo->AddComponent<engine::Rigidbody2D>();
  boxGo->transform().SetPosition({0, -5, 0});
  boxGo->transform().SetRotation(-65);
  auto* box = boxGo->AddComponent<engine::BoxCollider2D>();
  box->SetSize({2, 0.5f});
  auto* empty = Polygon("Empty", {});
  const engine::Collider2D* colliders[] = {ring, circle, box, empty};
  uint32_t seed = 7;
  auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  // Quarters and halves are exact in binary, so for the snapped points subtracting the offset and
  // adding it back returns exactly the same coordinates. Otherwise a point on an edge could land
  // on different sides in the two queries.
  const Vec2 offset{0.25f, -0.5f};
  int inside = 0;
  for (const engine::Collider2D* c : colliders) {
    const engine::Bounds b = c->bounds();
    for (int round = 0; round < 400; ++round) {
      // Points over the collider's box and a little beyond, snapped to a coarse grid so that many
      // land exactly on corners and edges of the axis-aligned parts.
      std::vector<Vec2> points;
      for (int k = 0; k < 1 + round % 4; ++k) {
        // Spreads the points over the bounds plus half a unit on each side, so that hits and
        // misses both occur.
        Vec2 p{b.min().x - 0.5f + (b.size().x + 1) * next(), b.min().y - 0.5f + (b.size().y + 1) * next()};
        if (round % 2) p = {std::round(p.x * 4) / 4, std::round(p.y * 4) / 4};
        points.push_back(p - offset);
      }
      bool expected = false;
      // The reference answer: true as soon as one point, with the offset added back, is inside
      // according to the exact query.
      for (Vec2 p : points) expected = expected || c->OverlapPoint(p + offset);
      inside += expected;
      EXPECT_EQ(c->OverlapAnyPoint(points, offset), expected)
          << c->gameObject()->name() << " round " << round;
    }
  }
  // Two queries that both said no everywhere would agree as well, so a fair share of the 1600
  // rounds has to be hits.
  EXPECT_GT(inside, 300) << "the probes must hit the shapes often";
  EXPECT_FALSE(ring->OverlapAnyPoint({}, offset));
}

TEST_F(PhysicsColliderTest, PathChangeIsSeenByAQueryInTheSameFrame) {
  auto* stroke = Polygon("Stroke", {Rect({0, 0}, {1, 1})});
  stroke->SetIsTrigger(true);
  // Covers x 4.5 to 5.5, so the stroke at 0 to 1 misses it, and the moved one at 4.2 to 5.2
  // overlaps it.
  auto* target = DynamicBox(rt, "Target", {5, 0.5f}, {1, 1})->GetComponent<engine::Collider2D>();
  target->attachedRigidbody()->SetSimulated(true);
  rt.RunFrame();
  engine::ColliderList hits;
  EXPECT_EQ(stroke->OverlapCollider(engine::ContactFilter2D{}, hits), 0);

  // Moved onto the target by its points alone; no step in between.
  std::vector<Vec2> moved = Rect({4.2f, 0}, {5.2f, 1});
  stroke->SetPoints(moved);
  EXPECT_EQ(engine::Physics2D::OverlapCollider(*stroke, engine::ContactFilter2D{}, hits), 1);
  EXPECT_EQ(hits.front(), target);
  EXPECT_TRUE(stroke->OverlapPoint({4.5f, 0.5f}));
  EXPECT_FALSE(stroke->OverlapPoint({0.5f, 0.5f}));
  // This point belongs to both colliders, and the one created first is returned.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({4.5f, 0.9f}), stroke) << "created first";
}

TEST_F(PhysicsColliderTest, OverlapFilterLeavesOutTriggersAndOtherLayers) {
  auto* probe = Polygon("Probe", {Rect({-1, -1}, {1, 1})});
  auto* solid = Polygon("Solid", {Rect({0, 0}, {2, 2})});
  auto* sensor = Polygon("Sensor", {Rect({-2, -2}, {0, 0})});
  sensor->SetIsTrigger(true);
  auto* far = Polygon("OtherLayer", {Rect({0, -2}, {2, 0})});
  // Layer 4 is matched by bit 4 of the mask set further down. The default filter does not look at
  // layers, so this collider shows up there too.
  far->gameObject()->SetLayer(4);

  engine::ColliderList hits;
  probe->OverlapCollider(engine::ContactFilter2D{}, hits);
  EXPECT_EQ(hits, (engine::ColliderList{solid, far})) << "triggers left out by default";
  // The same list is passed again, and the exact comparison shows that a call replaces the old
  // hits instead of appending to them. The order is that of creation, and the probe never lists
  // itself.
  probe->OverlapCollider(engine::ContactFilter2D::NoFilter(), hits);
  EXPECT_EQ(hits, (engine::ColliderList{solid, sensor, far}));
  engine::ContactFilter2D layer4;
  layer4.SetLayerMask(1u << 4);
  probe->OverlapCollider(layer4, hits);
  EXPECT_EQ(hits, (engine::ColliderList{far}));
  // Corners that only touch count, near misses do not.
  auto* touching = Polygon("Touching", {Rect({1, 1}, {3, 3})});
  auto* nearMiss = Polygon("NearMiss", {Rect({-3, 1.005f}, {-2, 3})});
  probe->OverlapCollider(engine::ContactFilter2D{}, hits);
  EXPECT_NE(std::find(hits.begin(), hits.end(), touching), hits.end());
  EXPECT_EQ(std::find(hits.begin(), hits.end(), nearMiss), hits.end());
}

TEST_F(PhysicsColliderTest, BoxQueryReturnsTheFirstColliderTriggersIncluded) {
  // Lies wholly within the queried box without crossing its border, so containment has to count as
  // an overlap. Unlike the default contact filter, this query also reports triggers.
  auto* trigger = Polygon("Stroke", {Rect({2.5f, 3.6f}, {2.8f, 3.9f})});
  trigger->SetIsTrigger(true);
  // A block item at (3, 4) scaled (2, 1) covers x 2..4, y 3.5..4.5.
  EXPECT_EQ(engine::Physics2D::OverlapBox({3, 4}, {2, 1}, 0), trigger);
  EXPECT_EQ(engine::Physics2D::OverlapBox({3, 6}, {2, 1}, 0), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapBox({3, 4}, {2, 1}, 0, 1u << 3), nullptr) << "outside the layer mask";
  EXPECT_EQ(engine::Physics2D::OverlapBox({3, 4}, {0, 1}, 0), nullptr) << "an empty box holds nothing";
}

struct BadPath {
  const char* name;
  std::vector<Vec2> points;
  bool accepted;        // SetPath takes the data
  const char* message;  // part of the error logged
};

void PrintTo(const BadPath& c, std::ostream* os) { *os << c.name; }

// Derives from the collider fixture for its runtime and adds the case as a parameter, so GetParam
// works beside the fixture's own members.
class BadPathTest : public PhysicsColliderTest, public testing::WithParamInterface<BadPath> {};

// Bad paths never reach Box2D (whose assertions would abort): refused, or left out with an error
// naming the object, while the rest of the world keeps running.
TEST_P(BadPathTest, IsRefusedOrLeftOutWithAnError) {
  const BadPath& c = GetParam();
  auto* go = DynamicBox(rt, "Holder", {0, 0}, {1, 1});
  auto* poly = go->AddComponent<PolygonCollider2D>();
  auto* root = rt.scene().CreateGameObject("Level");
  go->SetParent(root);
  // A good path goes in first, so a refused path has something to leave in place and the checks
  // below can tell whether it survived.
  poly->SetPoints(Rect({2, 2}, {3, 3}));
  rt.RunFrame();

  // Capture starts after the valid setup and stays open over the steps, because an accepted path
  // may be reported as late as when its shape is built.
  engine::LogCapture log;
  EXPECT_EQ(poly->SetPath(0, c.points), c.accepted);
  rt.RunFrames(3);  // steps with whatever shape is left
  EXPECT_TRUE(log.Contains(c.message, engine::LogLevel::Error)) << c.name;
  EXPECT_TRUE(log.Contains("'Level/Holder'", engine::LogLevel::Error)) << "names the object";
  if (!c.accepted) {
    EXPECT_EQ(poly->GetPath(0), Rect({2, 2}, {3, 3})) << "the old path is kept";
    // The body has been falling for a few frames, so the local point is taken through the current
    // transform before it is tested in world space.
    EXPECT_TRUE(poly->OverlapPoint(go->transform().TransformPoint({2.5f, 2.5f}).xy()));
  }
  EXPECT_TRUE(engine::IsFinite(go->transform().position()));
}

// The split is between values and shapes: NaN and infinity are refused by SetPath, while finite
// points that enclose no usable area are stored and reported as errors.
INSTANTIATE_TEST_SUITE_P(
    Paths, BadPathTest,
    testing::Values(BadPath{"NaN", {{0, 0}, {1, NAN}, {0, 1}}, false, "not finite"},
                    BadPath{"Infinite", {{0, 0}, {INFINITY, 0}, {0, 1}}, false, "not finite"},
                    BadPath{"Collinear", {{0, 0}, {1, 1}, {2, 2}}, true, "degenerate"},
                    BadPath{"Sliver", {{0, 0}, {10, 0}, {5, 1e-7f}}, true, "degenerate"},
                    BadPath{"Welded", {{0, 0}, {1e-4f, 0}, {0, 1e-4f}}, true, "degenerate"},
                    BadPath{"TwoPoints", {{0, 0}, {1, 1}}, true, "fewer than a polygon needs"}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsColliderTest, BadBoxAndCircleSizesAreRefused) {
  auto* go = rt.scene().CreateGameObject("Shapes");
  auto* box = go->AddComponent<engine::BoxCollider2D>();
  auto* circle = go->AddComponent<engine::CircleCollider2D>();
  engine::LogCapture log;
  box->SetSize({NAN, 1});
  circle->SetRadius(-1);
  circle->SetRadius(INFINITY);
  box->SetOffset({0, INFINITY});
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
  // The refused calls leave the defaults in place, size 1 x 1 and radius 0.5, so the circle below
  // still contains a point 0.45 from its centre.
  EXPECT_EQ(box->size(), Vec2(1, 1));
  EXPECT_FLOAT_EQ(circle->radius(), 0.5f);
  box->SetSize({0, 1});  // a flat box is kept as data but has no shape
  rt.RunFrames(2);
  EXPECT_EQ(box->shapeCount(), 0);
  EXPECT_TRUE(circle->OverlapPoint({0.45f, 0}));
}

TEST_F(PhysicsColliderTest, ScaleAndRotationShapeTheCollider) {
  auto* parent = rt.scene().CreateGameObject("Parent");
  parent->transform().SetLocalScale({2, 2, 1});
  auto* child = rt.scene().CreateGameObject("Child", parent);
  // The parent's scale applies to the offset too, so the box is centred at x 2 in the world.
  child->transform().SetLocalPosition({1, 0, 0});
  child->transform().SetLocalRotation(90);
  auto* box = child->AddComponent<engine::BoxCollider2D>();
  box->SetSize({2, 1});  // 4 x 2 in the world, then turned upright: x 1..3, y -2..2
  EXPECT_TRUE(box->OverlapPoint({2.9f, 1.9f}));
  EXPECT_FALSE(box->OverlapPoint({3.1f, 0}));
  EXPECT_FALSE(box->OverlapPoint({2, 2.1f}));
  engine::Bounds b = box->bounds();
  EXPECT_NEAR(b.min().x, 1, 1e-4f);
  EXPECT_NEAR(b.max().y, 2, 1e-4f);
  // The parent's scale of 2 works in both directions, taking the area from 2 x 1 = 2 to 8; the
  // rotation leaves it alone.
  EXPECT_NEAR(box->area(), 8, 1e-3f);
}

TEST_F(PhysicsColliderTest, NewPolygonColliderTakesTheSpriteOutline) {
  // The provider is static and therefore shared by all polygon colliders in the process. Returning
  // false tells the new collider that there is no outline.
  PolygonCollider2D::SetOutlineProvider([](const engine::GameObject& go, PolygonPaths& out) {
    if (go.name() != "Pictured") return false;
    out = {{{0, 0}, {2, 0}, {0, 2}}};
    return true;
  });
  auto* pictured = rt.scene().CreateGameObject("Pictured")->AddComponent<PolygonCollider2D>();
  auto* plain = rt.scene().CreateGameObject("Plain")->AddComponent<PolygonCollider2D>();
  PolygonCollider2D* templated = nullptr;
  {
    // A template's own paths are set before it wakes and win over the picture.
    engine::Runtime::AwakeSuspension hold(rt);
    templated = rt.scene().CreateGameObject("Pictured")->AddComponent<PolygonCollider2D>();
    templated->SetPoints(Rect({5, 5}, {6, 6}));
  }
  // Runs after the suspension has ended, so the provider was still set when the templated collider
  // woke, and its own path won. Clearing it keeps later tests from getting outlines.
  PolygonCollider2D::SetOutlineProvider(nullptr);

  EXPECT_EQ(pictured->pathCount(), 1);
  EXPECT_TRUE(pictured->OverlapPoint({0.5f, 0.5f}));
  EXPECT_EQ(plain->pathCount(), 0) << "no picture: an empty collider";
  EXPECT_EQ(plain->shapeCount(), 0);
  EXPECT_EQ(templated->GetPath(0), Rect({5, 5}, {6, 6}));
}

TEST_F(PhysicsColliderTest, ComponentsConfiguredBeforeTheyAreAddedKeepTheirSettings) {
  // As a template builds them: fields first, then onto the object.
  auto body = std::make_unique<engine::Rigidbody2D>();
  body->SetBodyType(engine::RigidbodyType2D::Kinematic);
  // Set while the body has no object and no world, so the value must be held until the component
  // is added and then drive the motion below.
  body->SetVelocity({1, 0});
  body->SetMass(-1);  // refused with an error, no object to name yet
  auto collider = std::make_unique<PolygonCollider2D>();
  collider->SetIsTrigger(true);
  collider->SetPoints(Rect({0, 0}, {1, 1}));
  auto* go = rt.scene().CreateGameObject("Built");
  auto* b = static_cast<engine::Rigidbody2D*>(go->AddComponentInstance(std::move(body)));
  auto* c = static_cast<PolygonCollider2D*>(go->AddComponentInstance(std::move(collider)));
  rt.RunFrames(60);
  EXPECT_NEAR(go->transform().position().x, 1.0f, 1e-3f) << "kinematic, moving at its set velocity";
  EXPECT_EQ(c->attachedRigidbody(), b);
  EXPECT_TRUE(c->inSimulation());
  // After one second at speed 1 the unit square covers x 1 to 2, so the collider must have
  // travelled with its body.
  EXPECT_TRUE(c->OverlapPoint({1.5f, 0.5f}));
}

// ---------------------------------------------------------------- composite

class CompositeTest : public PhysicsColliderTest {
 protected:
  // Set up as a piece's "Mesh" child: a trigger composite, an outline collider used by it, and a
  // body that is not simulated.
  void SetUp() override {
    mesh = rt.scene().CreateGameObject("Mesh");
    composite = mesh->AddComponent<engine::CompositeCollider2D>();
    composite->SetIsTrigger(true);
    outline = mesh->AddComponent<PolygonCollider2D>();
    outline->SetUsedByComposite(true);
    // No body was added by hand: one comes with the composite, so this lookup has to follow its
    // creation.
    body = mesh->GetComponent<engine::Rigidbody2D>();
    body->SetSimulated(false);
  }
  // Takes the outline out of the composite while its paths change and puts it back afterwards, so
  // the merge never works from a half-replaced set.
  void Copy(const PolygonPaths& paths) {
    outline->SetUsedByComposite(false);
    outline->SetPathCount(static_cast<int>(paths.size()));
    for (size_t i = 0; i < paths.size(); ++i) outline->SetPath(static_cast<int>(i), paths[i]);
    outline->SetUsedByComposite(true);
  }
  // Sums signed triangle areas, so a clockwise triangle lowers the total. Matching the expected
  // area therefore checks the winding as well as the coverage.
  static double MeshArea(const engine::ColliderMesh& m) {
    double a = 0;
    for (size_t i = 0; i + 2 < m.triangles.size(); i += 3) {
      engine::Vec3 p = m.vertices[m.triangles[i]], q = m.vertices[m.triangles[i + 1]],
                   r = m.vertices[m.triangles[i + 2]];
      a += 0.5 * ((q.x - p.x) * (r.y - p.y) - (q.y - p.y) * (r.x - p.x));
    }
    return a;
  }

  engine::GameObject* mesh = nullptr;
  engine::CompositeCollider2D* composite = nullptr;
  PolygonCollider2D* outline = nullptr;
  engine::Rigidbody2D* body = nullptr;
};

struct MeshCase {
  const char* name;
  PolygonPaths paths;
};

void PrintTo(const MeshCase& c, std::ostream* os) { *os << c.name; }

class CompositeMeshTest : public CompositeTest, public testing::WithParamInterface<MeshCase> {};

TEST_P(CompositeMeshTest, MeshAreaEqualsTheColliderArea) {
  Copy(GetParam().paths);
  auto m = composite->CreateMesh(false, true);
  ASSERT_TRUE(m.has_value());
  double expected = engine::TotalArea(GetParam().paths);
  EXPECT_NEAR(MeshArea(*m), expected, 1e-4) << "counter-clockwise triangles covering the shape";
  // The outline still reports its own area although its shape has been handed to the composite and
  // is out of the simulation.
  EXPECT_NEAR(outline->area(), expected, 1e-4);
  EXPECT_NEAR(composite->area(), expected, 1e-4);
  EXPECT_FALSE(outline->inSimulation()) << "merged into the composite";
}

// The expected areas come out as 4 for the square, 3 + 2 = 5 for the L, 16 - 4 = 12 with the hole
// and 1 + 2 = 3 for the islands.
INSTANTIATE_TEST_SUITE_P(
    Shapes, CompositeMeshTest,
    testing::Values(MeshCase{"Square", {Rect({0, 0}, {2, 2})}},
                    MeshCase{"ConcaveL", {{{0, 0}, {3, 0}, {3, 1}, {1, 1}, {1, 3}, {0, 3}}}},
                    MeshCase{"SquareWithHole", {Rect({0, 0}, {4, 4}), Rect({1, 1}, {3, 3})}},
                    MeshCase{"TwoIslands", {Rect({0, 0}, {1, 1}), Rect({3, 0}, {4, 2})}}),
    [](const auto& info) { return info.param.name; });

TEST_F(CompositeTest, MeshIsTurnedByTheBodyButNotMoved) {
  mesh->transform().SetPosition({10, 20, 0});
  mesh->transform().SetRotation(90);
  Copy({Rect({0, 0}, {2, 1})});
  auto turned = composite->CreateMesh(false, true);
  ASSERT_TRUE(turned.has_value());
  // (2, 1) turned a quarter to the left is (-1, 2); the body's position is not added.
  bool found = false;
  for (auto v : turned->vertices) found |= std::fabs(v.x + 1) < 1e-4f && std::fabs(v.y - 2) < 1e-4f;
  EXPECT_TRUE(found);
  // With the first argument true the body's position is added: (-1, 2) + (10, 20) = (9, 22).
  auto placed = composite->CreateMesh(true, true);
  found = false;
  for (auto v : placed->vertices) found |= std::fabs(v.x - 9) < 1e-4f && std::fabs(v.y - 22) < 1e-4f;
  EXPECT_TRUE(found);
}

TEST_F(CompositeTest, EmptyShapeGivesNoMeshAndDisabledCollidersStillFeedIt) {
  Copy({});
  // A shape without area is reported as no value rather than as an empty mesh, so callers have to
  // check before using the result.
  EXPECT_FALSE(composite->CreateMesh(false, true).has_value());
  EXPECT_EQ(composite->pathCount(), 0);
  // With everything switched off, paths that come back are meshed again.
  outline->SetEnabled(false);
  composite->SetEnabled(false);
  Copy({Rect({0, 0}, {1, 1})});
  auto m = composite->CreateMesh(false, true);
  ASSERT_TRUE(m.has_value());
  EXPECT_NEAR(MeshArea(*m), 1.0, 1e-5);
  EXPECT_EQ(composite->GetPath(0).size(), 4u);
}

TEST_F(CompositeTest, SeveralSourcesMergeIntoTheirUnion) {
  Copy({Rect({0, 0}, {2, 2})});
  auto* second = mesh->AddComponent<engine::BoxCollider2D>();
  second->SetOffset({2, 1});
  second->SetSize({2, 2});  // x 1..3, y 0..2: overlaps the first by 1 x 2
  second->SetUsedByComposite(true);
  // Two overlapping sources must join into one outline; a count of two would mean they were merely
  // placed side by side.
  EXPECT_EQ(composite->pathCount(), 1);
  auto m = composite->CreateMesh(false, false);
  ASSERT_TRUE(m.has_value());
  // The union is 4 + 4 - 2 = 6. Counting the overlap twice would give 8, and treating it as a hole
  // under the even-odd rule would give 4.
  EXPECT_NEAR(MeshArea(*m), 6.0, 1e-4);
  // x 2.5 lies beyond the first square, so this hit can come only from the second source.
  EXPECT_TRUE(composite->OverlapPoint({2.5f, 1}));
}

}  // namespace
