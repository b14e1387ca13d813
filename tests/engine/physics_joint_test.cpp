/*
 * Connects bodies with hinge and distance joints and checks, after simulated frames, that the
 * joint holds its geometry or lets go when it should. Holding is measured by the distance between
 * a world point and the anchor or body; letting go is measured by a fall of more than 5 units in
 * 90 frames. A joint without a connected body is tied to a point in the world. isActing tells
 * whether the joint currently constrains anything.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics_test_support.h"

namespace {

using engine::HingeJoint2D;
using engine::Rigidbody2D;
using engine::Vec2;
using namespace physics_test;

class PhysicsJointTest : public testing::Test {
 protected:
  engine::Runtime rt;
};

TEST_F(PhysicsJointTest, HingeMadeAtRunTimePinsTheBodyWhereItIs) {
  auto* box = DynamicBox(rt, "Box", {3, 5}, {1, 1});
  box->GetComponent<Rigidbody2D>()->SetUseAutoMass(true);
  rt.RunFrames(10);  // falling
  // Taken after the fall, so the joint has to fit the box's current pose and not the one it was
  // created with.
  Vec2 corner = box->transform().TransformPoint({0.5f, 0.5f, 0}).xy();

  auto* hinge = box->AddComponent<HingeJoint2D>();
  hinge->SetAnchor({0.5f, 0.5f});
  // Checked before another frame runs: the connected anchor must follow SetAnchor at once.
  EXPECT_NEAR(Vec2::Distance(hinge->connectedAnchor(), corner), 0.0f, 1e-4f) << "fitted to the pose";
  rt.RunFrame();
  EXPECT_TRUE(hinge->isActing());
  // Largest tilt seen in either direction. The final angle alone could be near zero in the middle
  // of a swing.
  float swing = 0;
  for (int i = 0; i < 120; ++i) {
    rt.RunFrame();
    Vec2 now = box->transform().TransformPoint({0.5f, 0.5f, 0}).xy();
    ASSERT_LT(Vec2::Distance(now, corner), 0.05f) << "frame " << i;
    swing = std::max(swing, std::fabs(box->transform().rotation()));
  }
  EXPECT_GT(swing, 30.0f) << "it swings about the corner";
  EXPECT_LT(box->transform().position().y, corner.y) << "and hangs below it";
}

TEST_F(PhysicsJointTest, HingeChainHangsFromAnAnchoredLink) {
  auto* top = DynamicBox(rt, "Top", {0, 10}, {0.2f, 1});
  top->GetComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  auto* link = DynamicBox(rt, "Link", {0, 9}, {0.2f, 1});
  auto* hinge = link->AddComponent<HingeJoint2D>();
  // The link's top end and the lower end of the static body meet at (0, 9.5): 9 + 0.5 from below
  // and 10 - 0.5 from above. The sideways push then makes the hinge do real work.
  hinge->SetAnchor({0, 0.5f});
  hinge->SetConnectedBody(top->GetComponent<Rigidbody2D>());
  link->GetComponent<Rigidbody2D>()->SetVelocity({5, 0});
  rt.RunFrames(90);
  Vec2 joint = link->transform().TransformPoint({0, 0.5f, 0}).xy();
  EXPECT_NEAR(Vec2::Distance(joint, {0, 9.5f}), 0.0f, 0.03f);

  // Switched off, the joint lets go.
  hinge->SetEnabled(false);
  EXPECT_FALSE(hinge->isActing());
  float before = link->transform().position().y;
  rt.RunFrames(90);
  EXPECT_LT(link->transform().position().y, before - 5.0f);
}

TEST_F(PhysicsJointTest, JointIsInertWhileTheConnectedObjectIsInactive) {
  auto* anchor = DynamicBox(rt, "Anchor", {0, 10}, {1, 1});
  anchor->GetComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Kinematic);
  auto* weight = DynamicBox(rt, "Weight", {2, 10}, {1, 1});
  auto* rope = weight->AddComponent<engine::DistanceJoint2D>();
  rope->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  rt.RunFrames(60);
  // The distance was never set, so it comes from the starting pose: (2, 10) is 2 away from (0,
  // 10).
  EXPECT_NEAR(rope->distance(), 2.0f, 1e-4f) << "taken from the pose";
  EXPECT_NEAR(Vec2::Distance(weight->transform().position().xy(), {0, 10}), 2.0f, 0.03f);

  anchor->SetActive(false);
  // The joint's state changes as soon as the other object is deactivated, without waiting for a
  // frame. The same holds below when it is activated again.
  EXPECT_FALSE(rope->isActing());
  float before = weight->transform().position().y;
  rt.RunFrames(90);
  EXPECT_LT(weight->transform().position().y, before - 5.0f) << "falls freely";
  anchor->SetActive(true);
  EXPECT_TRUE(rope->isActing());
}

TEST_F(PhysicsJointTest, MaxDistanceOnlyActsAsARope) {
  // With no gravity, only the starting velocity moves the weight, outwards along x from 1 towards
  // the limit of 3.
  engine::Physics2D::SetGravity({0, 0});
  auto* weight = DynamicBox(rt, "Weight", {1, 0}, {0.5f, 0.5f});
  auto* rope = weight->AddComponent<engine::DistanceJoint2D>();
  rope->SetMaxDistanceOnly(true);
  rope->SetDistance(3);
  rope->SetConnectedAnchor({0, 0});  // a world point
  weight->GetComponent<Rigidbody2D>()->SetVelocity({4, 0});
  rt.RunFrames(120);
  float d = Vec2::Distance(weight->transform().position().xy(), {0, 0});
  EXPECT_LE(d, 3.03f);
  // An ordinary distance joint would also pass the upper bound; getting past 2.5 from a start at 1
  // shows that the weight was free to move out.
  EXPECT_GT(d, 2.5f) << "slack until the end of the rope";
}

TEST_F(PhysicsJointTest, JointComesWithABodyAndRefusesItsOwn) {
  auto* go = rt.scene().CreateGameObject("Lonely");
  auto* hinge = go->AddComponent<HingeJoint2D>();
  ASSERT_NE(go->GetComponent<Rigidbody2D>(), nullptr);
  // Capture starts before the call, so the error is counted whether it is logged there or during
  // the frames. Exactly one is allowed, so it must not repeat every frame.
  engine::LogCapture log;
  hinge->SetConnectedBody(go->GetComponent<Rigidbody2D>());
  rt.RunFrames(3);
  EXPECT_FALSE(hinge->isActing());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.Contains("'Lonely'"));
}

TEST_F(PhysicsJointTest, DestroyingTheConnectedBodyLeavesTheJointInert) {
  auto* anchor = DynamicBox(rt, "Anchor", {0, 10}, {1, 1});
  anchor->GetComponent<Rigidbody2D>()->SetBodyType(engine::RigidbodyType2D::Static);
  auto* link = DynamicBox(rt, "Link", {0, 8}, {1, 1});
  auto* hinge = link->AddComponent<HingeJoint2D>();
  hinge->SetConnectedBody(anchor->GetComponent<Rigidbody2D>());
  rt.RunFrames(10);
  EXPECT_TRUE(hinge->isActing());
  engine::Destroy(anchor);
  float before = link->transform().position().y;
  rt.RunFrames(90);
  EXPECT_FALSE(hinge->isActing());
  // A null connected body also describes a joint tied to the world. The joint has to tell a
  // destroyed partner from one that was never set, or the link would stay hanging in the air.
  EXPECT_EQ(hinge->connectedBody(), nullptr);
  EXPECT_LT(link->transform().position().y, before - 5.0f) << "it falls instead of hanging from the world";
}

}  // namespace
