/*
 * Drives the erasing controller through whole strokes and checks the outline, collider, contacts,
 * pointer and particles after each step. The first move of a stroke makes a point outline, later
 * moves stretch it into a capsule from the previous position, and ending the stroke clears what is
 * shown. Expected outlines come from a separate line builder fed the same steps, so the two are
 * compared vertex for vertex.
 */
#include <gtest/gtest.h>

#include "engine/physics/box_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/particle_system.h"
#include "game/geometry/physic_line_builder.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using engine::Vec2;
using engine::Vec3;

class EraserTest : public rubout_test::ErasingScene {
 protected:
  void SetUp() override {
    ErasingScene::SetUp();
    // Moving the eraser off the origin makes world and local coordinates differ, so mixing them up
    // fails a test.
    Eraser().transform().SetPosition({1, 1, 0});
  }

  static std::vector<Vec3> PointOutline(Vec2 at) {
    PhysicLineBuilder builder;
    builder.BuildPoint(at);
    // Copies the vertices out, because the builder that made them is destroyed on return.
    return *builder.GetDefaultVertices();
  }

  engine::BoxCollider2D* Block(Vec2 at) {
    auto* box = runtime.scene().CreateGameObject("Block")->AddComponent<engine::BoxCollider2D>();
    box->transform().SetPosition({at.x, at.y, 0});
    return box;
  }
};

TEST_F(EraserTest, FirstMoveStartsAStrokeWithThePointOutline) {
  ErasingDrawingController& e = Eraser();
  EXPECT_FALSE(e.IsErasingNow());
  EXPECT_FALSE(e._pointerSprite->enabled());
  e.Move({3, -2}, true);
  EXPECT_TRUE(e.IsErasingNow());
  EXPECT_EQ(e.StartPos(), (Vec2{3, -2}));
  EXPECT_EQ(e.EndPos(), (Vec2{3, -2}));
  EXPECT_EQ(*e.GetDefaultVertices(), PointOutline({3, -2}));
  EXPECT_TRUE(e._pointerSprite->enabled());
  EXPECT_EQ(e._pointerTransform->transform().position(), (Vec3{3, -2, 0}));
  EXPECT_EQ(e._particleSystem->particleCount(), 1);
  EXPECT_EQ(e._particleSystem->startColor, engine::Color(1, 0, 0, 1));
  EXPECT_FALSE(e._particleSystem->emissionEnabled);
  // The collider holds the outline relative to the eraser's own position.
  const auto& points = e.StrokeCollider()->GetPath(0);
  ASSERT_EQ(points.size(), 20u);
  // With the eraser at (1, 1), a stroke point at (3, -2) is centred on (2, -3) in the collider's
  // path.
  for (size_t i = 0; i < points.size(); ++i) {
    EXPECT_EQ(points[i], (PointOutline({3, -2})[i].xy() - Vec2{1, 1}));
  }
  EXPECT_TRUE(e.StrokeCollider()->isTrigger());
  EXPECT_EQ(e.ShownMesh()->vertexCount(), 20) << "physics levels show the stroke";
}

TEST_F(EraserTest, LaterMovesBuildTheCapsuleFromThePreviousPosition) {
  ErasingDrawingController& e = Eraser();
  e.Move({0, 0}, true);
  e.Move({2, 0}, true);
  EXPECT_EQ(e.StartPos(), (Vec2{0, 0}));
  EXPECT_EQ(e.EndPos(), (Vec2{2, 0}));
  PhysicLineBuilder builder;
  // The builder carries state from one call to the next, so the point is built first, just as the
  // controller's first move does.
  builder.BuildPoint({0, 0});
  builder.BuildLine({0, 0}, {2, 0});
  EXPECT_EQ(*e.GetDefaultVertices(), *builder.GetDefaultVertices());
  EXPECT_TRUE(e._particleSystem->emissionEnabled);
}

TEST_F(EraserTest, StillFingerRequeriesTheContacts) {
  ErasingDrawingController& e = Eraser();
  engine::BoxCollider2D* block = Block({5, 0});
  e.Move({0, 0}, true);
  EXPECT_TRUE(e.ContactColliders().empty());
  // The block slides under a finger that stays put. The second move has zero length, yet it must
  // still refresh the contacts.
  block->transform().SetPosition({0.5f, 0, 0});
  e.Move({0, 0}, true);
  EXPECT_EQ(e.StartPos(), e.EndPos());
  ASSERT_EQ(e.ContactColliders().size(), 1u);
  EXPECT_EQ(e.ContactColliders()[0].get(), block);
  // Holds the address rather than a copy, to show that later moves refill the same list and a
  // reference to it stays usable.
  const engine::ColliderList* list = &e.ContactColliders();
  e.Move({0.05f, 0}, true);
  EXPECT_EQ(&e.ContactColliders(), list) << "one list for the whole run";
}

TEST_F(EraserTest, TriggersAreNotContacts) {
  ErasingDrawingController& e = Eraser();
  // The block sits right on the stroke, so only its trigger flag can keep it out of the contacts.
  Block({0, 0})->SetIsTrigger(true);
  e.Move({0, 0}, true);
  EXPECT_TRUE(e.ContactColliders().empty());
}

TEST_F(EraserTest, EndMoveEndsTheStrokeAndTheNextOneStartsAfresh) {
  ErasingDrawingController& e = Eraser();
  e.Move({0, 0}, true);
  e.Move({0.05f, 0}, true);  // too short: saved for the next move
  e.EndMove();
  EXPECT_FALSE(e.IsErasingNow());
  EXPECT_FALSE(e._pointerSprite->enabled());
  EXPECT_EQ(e._particleSystem->particleCount(), 0);
  EXPECT_EQ(e._particleSystem->startColor, engine::Color(0, 0, 0, 0));
  EXPECT_EQ(e.ShownMesh()->vertexCount(), 0);
  e.Move({4, 4}, true);
  EXPECT_EQ(*e.GetDefaultVertices(), PointOutline({4, 4}));
  // This step is again too short to draw by itself. A start left over from the first stroke, near
  // (0, 0), would make it long and turn the outline into a capsule.
  e.Move({4.05f, 4}, true);
  EXPECT_EQ(*e.GetDefaultVertices(), PointOutline({4, 4})) << "the old saved start is gone";
}

TEST_F(EraserTest, ResetStateParksTheOutlineAndStaysIdle) {
  ErasingDrawingController& e = Eraser();
  e.ResetState();
  EXPECT_FALSE(e.IsErasingNow());
  EXPECT_EQ(e.ShownMesh()->vertexCount(), 0);
  // An idle eraser keeps an outline, but parks it at (100, 100), far from where these tests draw.
  EXPECT_EQ(*e.GetDefaultVertices(), PointOutline({100, 100}));
  EXPECT_EQ(e._meshFilter->sharedMesh(), e.ShownMesh());
}

TEST_F(EraserTest, PointerBoundsFollowTheStrokeOnlyOnPhysicsLevels) {
  ErasingDrawingController& e = Eraser();
  // Without the physics flag the stroke begins but its outline isn't rebuilt, so the bounds stay
  // near x = 100.
  e.Move({2, 3}, false);
  EXPECT_NEAR(e.PointerBounds().center.x, 100, 1) << "still the parked outline";
  // Ends the first stroke, so that the next move counts as a first move and builds a point outline
  // around (2, 3).
  e.EndMove();
  e.Move({2, 3}, true);
  EXPECT_NEAR(e.PointerBounds().center.x, 2, 0.1f);
  EXPECT_NEAR(e.PointerBounds().center.y, 3, 0.1f);
}

}  // namespace
