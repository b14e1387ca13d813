/*
 * Checks a hinge area that watches a linked erasable mesh and its own trigger box. While the
 * mesh's shape is in two polygons and nothing touches the box, the area notifies its list once a
 * frame; when a dynamic, simulated body enters, it pins that body at the pivot and switches itself
 * off. The fixture supplies the board, the area and loose bodies, and the tests drive them by
 * cutting the board or letting bodies fall, then read the counter, the enabled flag and the new
 * hinge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/log.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/joint_area.h"
#include "tests/game/elements/element_scene.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

using element_test::AddConfigured;
using engine::Vec2;

// Four units above the board's top edge at y = 2, so bodies near the pivot stay clear of the
// board.
const Vec2 kPivot{0, 6};

// A cut board and, above it, a hinge area: its own dynamic body held at the pivot by a hinge to
// the world, with a trigger box around it.
class JointAreaTest : public rubout_test::ErasingScene {
 protected:
  void SetUp() override {
    ErasingScene::SetUp();
    board = MakeErasable("Board", {0, 0}, {4, 4}, {rubout_test::Box({-2, -2}, {2, 2})});
    board.mesh->Init();
  }

  JointArea* MakeArea(bool linked = true) {
    auto* go = runtime.scene().CreateGameObject("Pivot", level);
    go->transform().SetPosition({kPivot.x, kPivot.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    auto* box = go->AddComponent<engine::BoxCollider2D>();
    // Centred on the pivot, the box spans x from -1 to 1 and y from 5 to 7; the start positions in
    // the tests are chosen against these bounds.
    box->SetSize({2, 2});
    box->SetIsTrigger(true);
    go->AddComponent<engine::HingeJoint2D>();
    areaBody = body;
    counter = go->AddComponent<rubout_test::CountingElement>();
    return AddConfigured<JointArea>(runtime, go, [&](JointArea& a) {
      if (linked) a.physicalErasableMesh = board.mesh;
      // The empty entry comes first, so the counter is reached only if the area skips it and
      // carries on.
      a.notifyWhenMoreThan1Solution = {nullptr, counter};
    });
  }
  engine::Rigidbody2D* Body(const char* name, Vec2 at, engine::RigidbodyType2D type) {
    auto* go = runtime.scene().CreateGameObject(name, level);
    go->transform().SetPosition({at.x, at.y, 0});
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetGravityScale(0);
    body->SetBodyType(type);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.4f, 0.4f});
    return body;
  }
  // Holds a stroke across the board, which leaves its shape in two in memory.
  void CutBoardInTwo() {
    ErasingDrawingController& e = Eraser();
    // Starts and ends two units outside the board, whose edges are at x = -2 and 2, so the cut
    // runs right through. A failed ASSERT here leaves only this helper, not the calling test.
    for (Vec2 p : {Vec2{-4, 0}, Vec2{-2, 0}, Vec2{0, 0}, Vec2{2, 0}, Vec2{4, 0}}) {
      e.Move(p, true);
      board.mesh->Erase(e, TouchPhase::Moved, false);
    }
    ASSERT_EQ(board.mesh->SolutionCount(), 2);
  }
  static engine::HingeJoint2D* PinOf(engine::Rigidbody2D* body) {
    return body->gameObject()->GetComponent<engine::HingeJoint2D>();
  }

  Erasable board;
  engine::Rigidbody2D* areaBody = nullptr;
  rubout_test::CountingElement* counter = nullptr;
};

TEST_F(JointAreaTest, TwoPolygonShapeNotifiesEveryFrameWhileNothingTouches) {
  JointArea* area = MakeArea();
  runtime.RunFrames(3);
  EXPECT_EQ(counter->count, 0) << "one polygon: no notifications";
  CutBoardInTwo();
  runtime.RunFrames(5);
  EXPECT_EQ(counter->count, 5);
  EXPECT_TRUE(area->enabled());
}

TEST_F(JointAreaTest, PinsTheFirstDynamicSimulatedBodyAtThePivotAndStops) {
  JointArea* area = MakeArea();
  // Both bodies lie inside the box from the start, so only their body type and simulated flag can
  // keep them from being pinned.
  engine::Rigidbody2D* kinematic = Body("Kinematic", {0.3f, 6}, engine::RigidbodyType2D::Kinematic);
  engine::Rigidbody2D* asleep = Body("NotSimulated", {-0.3f, 6}, engine::RigidbodyType2D::Dynamic);
  asleep->SetSimulated(false);
  runtime.RunFrames(3);
  EXPECT_TRUE(area->enabled()) << "neither a kinematic nor a non-simulated body is pinned";
  EXPECT_EQ(PinOf(kinematic), nullptr);

  // Ball starts with its lower edge at 7.8, 0.8 above the box, and Late one unit higher, so Ball
  // enters first and must be the one pinned.
  engine::Rigidbody2D* ball = Body("Ball", {0.5f, 8}, engine::RigidbodyType2D::Dynamic);
  ball->SetGravityScale(1);
  engine::Rigidbody2D* late = Body("Late", {-0.5f, 9}, engine::RigidbodyType2D::Dynamic);
  late->SetGravityScale(1);
  // One frame at a time, so the checks below see the ball in the frame it was pinned, before it
  // starts to swing.
  for (int i = 0; i < 120 && area->enabled(); ++i) runtime.RunFrame();
  ASSERT_FALSE(area->enabled()) << "switched off once it has pinned";

  engine::HingeJoint2D* pin = PinOf(ball);
  ASSERT_NE(pin, nullptr);
  EXPECT_EQ(pin->connectedBody(), areaBody);
  EXPECT_EQ(ball->velocity(), Vec2{}) << "stopped when pinned";
  // The anchor is stored in the ball's local space; taken to world space it has to land on the
  // pivot, wherever on the ball that is.
  const Vec2 anchorWorld = ball->transform().TransformPoint({pin->anchor().x, pin->anchor().y, 0}).xy();
  EXPECT_NEAR(anchorWorld.x, kPivot.x, 1e-4f);
  EXPECT_NEAR(anchorWorld.y, kPivot.y, 1e-4f);

  runtime.RunFrames(60);
  EXPECT_EQ(PinOf(late), nullptr) << "at most one body";
  EXPECT_LT(late->transform().position().y, 4) << "the other body fell through";
  EXPECT_LT(
      Vec2::Distance(ball->transform().TransformPoint({pin->anchor().x, pin->anchor().y, 0}).xy(), kPivot),
      0.05f)
      << "the ball hangs from the pivot";
  EXPECT_EQ(counter->count, 0);
}

TEST_F(JointAreaTest, WithoutALinkedMeshItDoesNothing) {
  JointArea* area = MakeArea(false);
  CutBoardInTwo();
  // Both triggers for action are present, a cut board and a dynamic body at the pivot, so only the
  // missing link explains the silence.
  Body("Ball", {0, 6}, engine::RigidbodyType2D::Dynamic);
  runtime.RunFrames(5);
  EXPECT_TRUE(area->enabled());
  EXPECT_EQ(counter->count, 0);
}

TEST_F(JointAreaTest, MissingJointOrColliderIsReportedWithTheObjectsName) {
  engine::LogCapture log;
  auto* go = runtime.scene().CreateGameObject("Bare", level);
  // The mesh is linked and then cut, so the area has a reason to act while its joint and collider
  // are missing; the frames after that must pass without a crash.
  AddConfigured<JointArea>(runtime, go, [&](JointArea& a) { a.physicalErasableMesh = board.mesh; });
  CutBoardInTwo();
  runtime.RunFrames(2);
  EXPECT_TRUE(log.Contains("JointArea on 'Level/Bare': required field '_joint2D", engine::LogLevel::Error));
  EXPECT_TRUE(log.Contains("'_collider2D", engine::LogLevel::Error));
}

}  // namespace
