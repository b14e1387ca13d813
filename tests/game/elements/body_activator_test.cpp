/*
 * Notifies components that switch, push or reconfigure rigid bodies and checks the bodies' type,
 * simulation, velocity and centre of mass afterwards. AddConfigured sets a component's fields
 * before it wakes, so a body that it is to find on waking has to exist first; bodies added later
 * show whether they are looked up at the notify. Changes to a body's switches can be read straight
 * after Notify, while delays and forces need frames to run. The expected speeds follow from a mass
 * of 1 and the runtime's fixed step.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/activate_rigidbody.h"
#include "game/elements/center_of_mass.h"
#include "game/elements/rigidbody_with_vector.h"
#include "game/elements/set_all_rigidbodies_simulating_in_root.h"
#include "game/elements/set_rigidbody_state.h"
#include "tests/game/elements/element_scene.h"

namespace {

using element_test::AddConfigured;
using element_test::Frames;
using engine::RigidbodyType2D;
using engine::Vec2;

class BodyActivatorTest : public testing::Test {
 protected:
  engine::GameObject* Object(const std::string& name, engine::GameObject* parent = nullptr) {
    return rt.scene().CreateGameObject(name, parent);
  }
  // The mass of 1 makes a force equal to the acceleration it causes, which the speed checks rely
  // on. With falls false there is no gravity to disturb those speeds.
  engine::Rigidbody2D* AddBody(engine::GameObject* go, bool falls = true) {
    auto* body = go->AddComponent<engine::Rigidbody2D>();
    body->SetMass(1);
    if (!falls) body->SetGravityScale(0);
    go->AddComponent<engine::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    return body;
  }
  float Y(engine::GameObject* go) const { return go->transform().position().y; }

  engine::Runtime rt;
};

TEST_F(BodyActivatorTest, DynamicActivatorHoldsBodiesUntilItsDelayHasRun) {
  auto* host = Object("Crate");
  auto* body = AddBody(host);
  auto* offChild = Object("Off", host);
  auto* offBody = AddBody(offChild);
  offChild->SetActive(false);
  auto* activator = AddConfigured<ActivateRigidbodyDynamic>(rt, host, [](auto& a) { a.delay = 0.5f; });
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_EQ(offBody->bodyType(), RigidbodyType2D::Dynamic) << "inactive children are not collected";

  activator->Notify();
  rt.RunFrames(Frames(0.2));
  activator->Notify();  // changes nothing
  // 12 frames have run and 16 more make 28, two short of the 30 that 0.5 s takes; the 3 below pass
  // it at 31. Had the second notify restarted the delay, the body would be held until about frame
  // 42.
  rt.RunFrames(Frames(0.3) - 2);
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
  EXPECT_FLOAT_EQ(Y(host), 0);
  rt.RunFrames(3);
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic) << "0.5 s after the first notify";
  rt.RunFrames(30);
  EXPECT_LT(Y(host), -0.5f) << "falls";
}

TEST_F(BodyActivatorTest, WithoutAPositiveDelayActivatorsActInsideNotify) {
  for (float delay : {0.0f, -1.0f}) {
    auto* dynamicHost = Object("Dynamic");
    auto* dynamicBody = AddBody(dynamicHost);
    auto* dynamic =
        AddConfigured<ActivateRigidbodyDynamic>(rt, dynamicHost, [&](auto& a) { a.delay = delay; });
    auto* simHost = Object("Simulating");
    auto* simBody = AddBody(simHost);
    simBody->SetSimulated(false);
    auto* simulating =
        AddConfigured<ActivateRigidbodySimulating>(rt, simHost, [&](auto& a) { a.delay = delay; });

    // No frame runs between these calls and the checks, so the change has to happen within Notify
    // itself.
    dynamic->Notify();
    simulating->Notify();
    EXPECT_EQ(dynamicBody->bodyType(), RigidbodyType2D::Dynamic) << delay;
    EXPECT_TRUE(simBody->simulated()) << delay;
    EXPECT_TRUE(dynamic->activated());
  }
}

TEST_F(BodyActivatorTest, SimulatingActivatorActsOnceOnly) {
  auto* host = Object("Crate");
  auto* body = AddBody(host);
  body->SetSimulated(false);
  auto* activator = AddConfigured<ActivateRigidbodySimulating>(rt, host, [](auto&) {});
  activator->Notify();
  EXPECT_TRUE(body->simulated());
  body->SetSimulated(false);
  activator->Notify();
  EXPECT_FALSE(body->simulated()) << "only the first notify acts";
}

TEST_F(BodyActivatorTest, MovingActivatorDrivesTowardsItsSpeedAndBrakesInTheStopArea) {
  // The area spans x 2.5 to 3.5; the cart starts at x 0 and is 0.5 wide, so it drives freely until
  // its centre is near 2.25.
  auto* stop = element_test::StaticBox(rt, "Stop", {3, 0}, {1, 4});
  auto* host = Object("Cart");
  auto* body = AddBody(host, false);
  auto* mover = AddConfigured<ActivateRigidbodyMoving>(rt, host, [&](ActivateRigidbodyMoving& m) {
    m.speedVector = {2, 0};
    m.stopArea = stop->GetComponent<engine::Collider2D>();
  });
  rt.RunFrames(5);
  EXPECT_EQ(body->velocity(), Vec2{}) << "nothing before the notify";

  mover->Notify();
  const float dt = rt.fixedDeltaTime();
  rt.RunFrame();
  EXPECT_NEAR(body->velocity().x, 2 * dt, 1e-5f) << "a force of (2, 0) on mass 1 for one step";
  // With the frame above this makes 60 steps, the exponent in the formula, at one fixed step per
  // frame.
  rt.RunFrames(59);
  // v(n) = 2 (1 - (1 - dt)^n): the force is the remaining gap to the target speed.
  EXPECT_NEAR(body->velocity().x, 2 * (1 - std::pow(1 - dt, 60.0f)), 1e-3f);
  EXPECT_NEAR(body->velocity().y, 0, 1e-6f);

  while (mover->speedVector.x != 0 && rt.frameCount() < 600) rt.RunFrame();
  ASSERT_EQ(mover->speedVector, Vec2{}) << "entered the stop area";
  // Read as soon as speedVector has turned zero, because the next step already brakes: with a
  // target of 0 the force is -v, which leaves v - v dt = v (1 - dt).
  const float entered = body->velocity().x;
  rt.RunFrame();
  EXPECT_NEAR(body->velocity().x, entered * (1 - dt), 1e-4f) << "the force is the negated velocity";
  // Braking shrinks the speed by a factor and never turns it round. At a step of 1/60, 600 steps
  // leave about 0.00004 of it, well within the tolerance.
  rt.RunFrames(600);
  EXPECT_NEAR(body->velocity().x, 0, 1e-3f);
}

TEST_F(BodyActivatorTest, SetStateInAllChildrenModeSetsEveryChildBody) {
  auto* host = Object("Group");
  std::vector<engine::Rigidbody2D*> bodies;
  for (int i = 0; i < 3; ++i) bodies.push_back(AddBody(Object("Child" + std::to_string(i), host)));
  auto* setter = AddConfigured<SetRigidbodyState>(rt, host, [](SetRigidbodyState& s) {
    s.includeAllChilds = true;
    s.simulated = false;
    s._rigidbodyType2D = RigidbodyType2D::Static;
  });
  // Destroyed after the setter woke, so the notify has to pass over a body that is gone. bodies[1]
  // dangles from here on, hence the loop over 0 and 2.
  engine::DestroyImmediate(bodies[1]->gameObject());
  setter->Notify();
  for (int i : {0, 2}) {
    EXPECT_FALSE(bodies[i]->simulated()) << i;
    EXPECT_EQ(bodies[i]->bodyType(), RigidbodyType2D::Static) << i;
  }
  bodies[0]->SetSimulated(true);
  setter->Notify();
  EXPECT_FALSE(bodies[0]->simulated()) << "every notify acts";
}

TEST_F(BodyActivatorTest, SetStateInOneBodyModeFindsABodyAddedLater) {
  auto* host = Object("Crate");
  auto* setter = AddConfigured<SetRigidbodyState>(rt, host, [](SetRigidbodyState& s) {
    s.simulated = true;
    s._rigidbodyType2D = RigidbodyType2D::Kinematic;
  });
  setter->Notify();  // no body: nothing
  auto* body = AddBody(host);
  body->SetSimulated(false);
  setter->Notify();
  EXPECT_TRUE(body->simulated());
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Kinematic);
}

TEST_F(BodyActivatorTest, RootSwitchReachesTheWholeHierarchyOfTheTopmostAncestor) {
  auto* level = Object("Level");
  auto* sibling = AddBody(Object("Sibling", level));
  auto* deep = Object("Deep", level);
  auto* own = AddBody(Object("Own", deep));
  auto* offObject = Object("Off", level);
  auto* off = AddBody(offObject);
  offObject->SetActive(false);
  auto* elsewhere = AddBody(Object("Elsewhere"));
  // The switch sits two levels below Level, beside Own, so it has to climb to the root before it
  // can go down to Sibling and Late.
  auto* element = AddConfigured<SetAllRigidbodiesSimulatingInRoot>(rt, Object("Switch", deep),
                                                                   [](auto& s) { s.state = false; });
  auto* late = AddBody(Object("Late", level));  // found anew on each notify
  element->Notify();
  EXPECT_FALSE(sibling->simulated());
  EXPECT_FALSE(own->simulated());
  EXPECT_FALSE(late->simulated());
  EXPECT_TRUE(off->simulated()) << "inactive objects are not reached";
  EXPECT_TRUE(elsewhere->simulated()) << "another hierarchy";
}

TEST_F(BodyActivatorTest, VectorPushesOncePerNotifyWhenItWaitsForNotifies) {
  auto* host = Object("Ball");
  auto* body = AddBody(host, false);
  auto* pusher = AddConfigured<RigidbodyWithVector>(rt, host, [](RigidbodyWithVector& p) {
    p.vector = {6, 0};
    p.needNotify = true;
  });
  pusher->Notify();  // before its first frame: no push
  rt.RunFrame();
  EXPECT_EQ(body->velocity(), Vec2{});
  const float push = 6 * rt.fixedDeltaTime();
  for (int i = 1; i <= 3; ++i) {
    // A push acts for one step and adds 6 dt; without gravity the speeds add up to 6, 12 and 18
    // dt.
    pusher->Notify();
    rt.RunFrame();
    EXPECT_NEAR(body->velocity().x, push * static_cast<float>(i), 1e-5f) << i;
  }
}

TEST_F(BodyActivatorTest, VectorPushesOnceAtStartOtherwise) {
  auto* host = Object("Ball");
  auto* body = AddBody(host, false);
  auto* pusher = AddConfigured<RigidbodyWithVector>(rt, host, [](RigidbodyWithVector& p) {
    p.vector = {0, 6};
  });
  // needNotify stays at its default, so the push comes without a notify; the one below and the
  // frames after it must add nothing to the 6 dt.
  rt.RunFrame();
  pusher->Notify();
  rt.RunFrames(3);
  EXPECT_NEAR(body->velocity().y, 6 * rt.fixedDeltaTime(), 1e-5f);
  AddConfigured<RigidbodyWithVector>(rt, Object("NoBody"), [](RigidbodyWithVector& p) { p.vector = {1, 1}; });
  rt.RunFrame();
}

TEST_F(BodyActivatorTest, CenterOfMassIsSetInBodyCoordinatesAtCreation) {
  auto* host = Object("Seesaw");
  host->transform().SetPosition({4, 1, 0});
  host->transform().SetRotation(90);
  auto* body = AddBody(host);
  AddConfigured<CenterOfMass>(rt, host, [](CenterOfMass& c) { c.localCenterOfMass = {0.3f, -0.2f, 7}; });
  EXPECT_EQ(body->centerOfMass(), (Vec2{0.3f, -0.2f}));
  // A turn of 90 degrees takes (0.3, -0.2) to (0.2, 0.3), and the position (4, 1) makes it (4.2,
  // 1.3); the z of 7 has no part in it.
  EXPECT_NEAR(body->worldCenterOfMass().x, 4.2f, 1e-5f);
  EXPECT_NEAR(body->worldCenterOfMass().y, 1.3f, 1e-5f);
  AddConfigured<CenterOfMass>(rt, Object("NoBody"), [](CenterOfMass&) {});
}

}  // namespace
