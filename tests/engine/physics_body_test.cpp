/*
 * Runs bodies through whole engine frames and checks motion, mass, sleep, caps and queries against
 * values worked out by hand. Tests build objects with the StaticBox and DynamicBox helpers, change
 * them through Rigidbody2D or the static Physics2D calls, advance the runtime and read transforms
 * and velocities back. Physics2D takes no runtime argument and acts on the current runtime's
 * world, so the fixture's runtime has to exist before those calls. A frame lasts 1/60 s, so 60
 * frames are one second in the expected numbers. Several tests read a value straight after a
 * change, without a frame in between, because the engine must bring its bodies up to date by then.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/engine/physics_test_support.h"

namespace {

using engine::ForceMode2D;
using engine::Rigidbody2D;
using engine::RigidbodyType2D;
using engine::Vec2;
using namespace physics_test;

// Each test gets its own Runtime and with it a fresh physics world, so gravity, speed caps or
// simulation mode set in one test do not carry over to the next.
class PhysicsBodyTest : public testing::Test {
 protected:
  engine::Runtime rt;
};

TEST_F(PhysicsBodyTest, BoxFallsAndComesToRestOnStaticFloor) {
  StaticBox(rt, "Floor", {0, 0}, {20, 1});
  auto* box = DynamicBox(rt, "Box", {0.3f, 5}, {1, 1});
  auto* body = box->GetComponent<Rigidbody2D>();

  // Half a second of free fall covers about 0.5 * 9.81 * 0.25 = 1.2 units, which puts the box near
  // y 3.8, still well above the floor.
  rt.RunFrames(30);
  EXPECT_LT(box->transform().position().y, 4.0f) << "the box falls under gravity";
  EXPECT_LT(body->velocity().y, -1.0f);

  // Five seconds in total leave time to land, settle and then lie still long enough for Box2D to
  // put the body to sleep.
  rt.RunFrames(270);
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f) << "resting on the floor's top at y 0.5";
  EXPECT_NEAR(box->transform().position().x, 0.3f, 0.01f);
  EXPECT_NEAR(body->velocity().Length(), 0.0f, 0.01f);
  EXPECT_FALSE(body->IsAwake()) << "a resting body goes to sleep";
}

TEST_F(PhysicsBodyTest, GravityDefaultsAndCanBeChanged) {
  EXPECT_EQ(engine::Physics2D::gravity(), Vec2(0, -9.81f));
  auto* box = DynamicBox(rt, "Box", {0, 0}, {1, 1});
  engine::Physics2D::SetGravity({2, 0});
  // One second at 2 units per second squared gives the velocity of 2. The unchanged y shows that
  // the new vector replaces the default gravity instead of adding to it.
  rt.RunFrames(60);
  EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().x, 2.0f, 0.01f);
  EXPECT_NEAR(box->transform().position().y, 0.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AutomaticMassIsAreaAndSetMassStaysThroughTypeAndShapeChanges) {
  auto* go = DynamicBox(rt, "Piece", {0, 0}, {2, 3});
  auto* body = go->GetComponent<Rigidbody2D>();
  EXPECT_FALSE(body->useAutoMass());
  EXPECT_FLOAT_EQ(body->mass(), 1.0f) << "a new body has the set mass 1";
  body->SetUseAutoMass(true);
  // Automatic mass is the collider's area at density 1: 2 x 3 = 6.
  EXPECT_NEAR(body->mass(), 6.0f, 1e-4f);

  // What a mass multiplier does: read the automatic mass, switch it off, set a multiple.
  float m = body->mass();
  body->SetUseAutoMass(false);
  body->SetMass(m * 3);
  // The area falls from 6 to 1, so a mass still tied to the shape would show up as 1 instead of 18
  // in the checks below.
  go->GetComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  body->SetBodyType(RigidbodyType2D::Static);
  EXPECT_NEAR(body->mass(), 18.0f, 1e-3f) << "a static body keeps its mass";
  body->SetBodyType(RigidbodyType2D::Dynamic);
  EXPECT_NEAR(body->mass(), 18.0f, 1e-3f);

  // The simulation uses that mass: an impulse changes the velocity by impulse / mass.
  engine::Physics2D::SetGravity({0, 0});
  // 36 / 18 = 2. A simulation still using the automatic mass of the 1 x 1 box would give 36
  // instead.
  body->AddForce({36, 0}, ForceMode2D::Impulse);
  EXPECT_NEAR(body->velocity().x, 2.0f, 1e-4f);
}

// A body hung on a hinge at its middle stays level unless its centre of mass is off to one side.
// The shifted centre must reach the simulation after every round trip of type changes.
struct TypeTrip {
  const char* name;
  // Types set in this order before the test returns the body to Dynamic; an empty list is the
  // plain case without a round trip.
  std::vector<RigidbodyType2D> trip;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const TypeTrip& c, std::ostream* os) { *os << c.name; }

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class CentreOfMassTest : public PhysicsBodyTest, public testing::WithParamInterface<TypeTrip> {};

TEST_P(CentreOfMassTest, SurvivesTypeChanges) {
  auto* go = DynamicBox(rt, "Plank", {0, 3}, {4, 0.5f});
  auto* body = go->GetComponent<Rigidbody2D>();
  // The 4 x 0.5 plank gets mass 2 from its area. The custom centre is set after this, and both
  // values must outlast the type changes.
  body->SetUseAutoMass(true);
  body->SetCenterOfMass({1.5f, 0});
  go->AddComponent<engine::HingeJoint2D>();  // anchor at the plank's middle, pinned to the world
  for (RigidbodyType2D t : GetParam().trip) body->SetBodyType(t);
  body->SetBodyType(RigidbodyType2D::Dynamic);

  EXPECT_EQ(body->centerOfMass(), Vec2(1.5f, 0));
  EXPECT_NEAR(body->mass(), 2.0f, 1e-4f);
  // Gravity pulls at the centre of mass, 1.5 to the right of the hinge, and so turns the plank
  // clockwise, which is negative. If the centre had gone back to the middle, the plank would
  // balance and hardly turn.
  rt.RunFrames(20);
  EXPECT_LT(body->angularVelocity(), -10.0f) << "the heavy right end drops: clockwise";
  EXPECT_NEAR(go->transform().position().x, 0.0f, 0.02f) << "still pinned at its middle";
  EXPECT_NEAR(go->transform().position().y, 3.0f, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(Trips, CentreOfMassTest,
                         testing::Values(TypeTrip{"None", {}}, TypeTrip{"Static", {RigidbodyType2D::Static}},
                                         TypeTrip{"Kinematic", {RigidbodyType2D::Kinematic}},
                                         TypeTrip{"StaticKinematic",
                                                  {RigidbodyType2D::Static, RigidbodyType2D::Kinematic}}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PhysicsBodyTest, ForceActsForOneStepAndImpulseAtOnce) {
  engine::Physics2D::SetGravity({0, 0});
  auto* a = DynamicBox(rt, "A", {0, 0}, {1, 1})->GetComponent<Rigidbody2D>();
  a->AddForce({60, 0});  // mass 1, one step of 1/60 s: +1 unit per second
  rt.RunFrame();
  EXPECT_NEAR(a->velocity().x, 1.0f, 1e-4f);
  // Five more frames without a new AddForce: a force that stayed on would have raised the velocity
  // to 6.
  rt.RunFrames(5);
  EXPECT_NEAR(a->velocity().x, 1.0f, 1e-4f) << "the force was applied for one step only";
  a->AddForce({0, 3}, ForceMode2D::Impulse);
  // Read before another frame runs, so the impulse has to change the velocity within the call
  // itself.
  EXPECT_NEAR(a->velocity().y, 3.0f, 1e-4f);
}

TEST_F(PhysicsBodyTest, AngularVelocityIsInDegreesPerSecond) {
  engine::Physics2D::SetGravity({0, 0});
  auto* go = DynamicBox(rt, "Wheel", {0, 0}, {1, 1});
  auto* body = go->GetComponent<Rigidbody2D>();
  // Without drag the spin stays constant, and 90 degrees per second over 60 frames turns the wheel
  // by 90 degrees.
  body->SetAngularDrag(0);
  body->SetAngularVelocity(90);
  EXPECT_FLOAT_EQ(body->angularVelocity(), 90.0f);
  rt.RunFrames(60);
  EXPECT_NEAR(go->transform().rotation(), 90.0f, 0.5f);
}

TEST_F(PhysicsBodyTest, DragSlowsABody) {
  engine::Physics2D::SetGravity({0, 0});
  auto* free = DynamicBox(rt, "Free", {0, 0}, {1, 1})->GetComponent<Rigidbody2D>();
  // Placed 5 units above the other box so that the two never touch and drag is the sole difference
  // between them.
  auto* damped = DynamicBox(rt, "Damped", {0, 5}, {1, 1})->GetComponent<Rigidbody2D>();
  damped->SetDrag(2);
  free->SetVelocity({4, 0});
  damped->SetVelocity({4, 0});
  // Drag acting as a decay rate per second leaves roughly 4 * e^-2 = 0.54 after one second, well
  // below the limit of 1.
  rt.RunFrames(60);
  EXPECT_NEAR(free->velocity().x, 4.0f, 1e-4f);
  EXPECT_LT(damped->velocity().x, 1.0f);
}

TEST_F(PhysicsBodyTest, SharedMaterialSetsFrictionAndBounciness) {
  auto* floor = StaticBox(rt, "Floor", {0, 0}, {40, 1});
  // The fields are friction, then bounciness: ice has neither, while rubber has friction 0.4 and
  // full bounce.
  auto ice = std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0, 0});
  auto rubber = std::make_shared<engine::PhysicsMaterial2D>(engine::PhysicsMaterial2D{0.4f, 1});
  floor->GetComponent<engine::Collider2D>()->SetSharedMaterial(ice);
  auto* slider = DynamicBox(rt, "Slider", {-10, 1}, {1, 1});
  auto* rough = DynamicBox(rt, "Rough", {10, 1}, {1, 1});
  rough->GetComponent<engine::Collider2D>()->SetSharedMaterial(std::make_shared<engine::PhysicsMaterial2D>());
  auto* ball = DynamicBox(rt, "Ball", {0, 4}, {1, 1});
  ball->GetComponent<engine::Collider2D>()->SetSharedMaterial(rubber);
  slider->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
  rough->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});

  float highest = 0;
  bool landed = false;
  for (int i = 0; i < 120; ++i) {
    rt.RunFrame();
    float y = ball->transform().position().y;
    if (y < 1.2f) landed = true;
    // Heights count only once the ball has been near the floor, since its start at y 4 would
    // otherwise pass as the bounce. The fall of 3 units takes about 47 frames and the rise as long
    // again, so 120 frames cover both.
    if (landed) highest = std::max(highest, y);
  }
  EXPECT_NEAR(slider->GetComponent<Rigidbody2D>()->velocity().x, 3.0f, 0.01f) << "no friction on ice";
  // Friction mixes as the geometric mean, so ice under a rough box is still ice.
  EXPECT_NEAR(rough->GetComponent<Rigidbody2D>()->velocity().x, 3.0f, 0.01f);
  EXPECT_GT(highest, 3.0f) << "bounciness 1 bounces back up";

  // The slider is already resting on the floor, and Box2D keeps the mixed friction in the contact,
  // so the change has to reach contacts that exist. With 0.4 on both sides the slider loses about
  // 3.9 units per second each second and stops in under a second.
  floor->GetComponent<engine::Collider2D>()->SetSharedMaterial(nullptr);  // default friction 0.4
  rt.RunFrames(120);
  EXPECT_NEAR(slider->GetComponent<Rigidbody2D>()->velocity().x, 0.0f, 0.01f);
}

struct CapCase {
  const char* name;
  // Both caps are per step, in units and in degrees, whereas the velocity, spin and expected
  // values are per second.
  float translationCap, rotationCap;
  Vec2 velocity;
  float spin;
  float expectSpeed, expectSpin;  // per second after a step
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class SpeedCapTest : public PhysicsBodyTest, public testing::WithParamInterface<CapCase> {};

TEST_P(SpeedCapTest, ClampsVelocitiesAfterEachStep) {
  const CapCase& c = GetParam();
  engine::Physics2D::SetGravity({0, 0});
  engine::Physics2D::SetMaxTranslationSpeed(c.translationCap);
  engine::Physics2D::SetMaxRotationSpeed(c.rotationCap);
  auto* body = DynamicBox(rt, "Fast", {0, 0}, {1, 1})->GetComponent<Rigidbody2D>();
  // Drag would pull the spin below the exact 720 that the uncapped case expects.
  body->SetAngularDrag(0);
  body->SetVelocity(c.velocity);
  body->SetAngularVelocity(c.spin);
  rt.RunFrame();
  // The tolerance scales with the expected value, so a case that expects 0 must hit it exactly.
  EXPECT_NEAR(body->velocity().Length(), c.expectSpeed, c.expectSpeed * 1e-3f);
  EXPECT_NEAR(body->angularVelocity(), c.expectSpin, std::fabs(c.expectSpin) * 1e-3f);
}

// A cap of 0.05 units per step is 0.05 * 60 = 3 per second. The limit applies to the vector's
// length: clamping x and y separately would leave a speed of 4.24. One degree per step is 60 per
// second, and the sign of the spin is kept.
INSTANTIATE_TEST_SUITE_P(
    Caps, SpeedCapTest,
    testing::Values(
        // The defaults cap nothing in play.
        CapCase{"Defaults", 100, 360, {30, 40}, 720, 50, 720},
        CapCase{"Translation", 0.05f, 360, {30, 40}, 0, 3, 0},  // 0.05 per step at 60 steps a second
        CapCase{"Rotation", 100, 1, {0, 0}, -720, 0, -60}),
    [](const auto& info) { return info.param.name; });

TEST_F(PhysicsBodyTest, RejectsNonFiniteSettingsWithAnError) {
  auto* body = DynamicBox(rt, "Box", {0, 0}, {1, 1})->GetComponent<Rigidbody2D>();
  engine::LogCapture log;
  body->SetVelocity({NAN, 0});
  body->SetMass(-1);
  body->AddForce({INFINITY, 0});
  engine::Physics2D::SetGravity({0, NAN});
  engine::Physics2D::SetMaxTranslationSpeed(0);
  // Five refused calls and exactly five errors, so one bad value must not be reported twice. The
  // mass of -1 and the cap of 0 are finite but refused too.
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 5);
  EXPECT_TRUE(log.Contains("'Box'"));
  rt.RunFrames(2);
  // The refused values must not have reached the simulation, where one NaN would spread into
  // velocity and position during the steps.
  EXPECT_TRUE(engine::IsFinite(body->velocity()));
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);
}

TEST_F(PhysicsBodyTest, ScriptMovedStaticAndKinematicObjectsMoveTheirBodies) {
  auto* wall = StaticBox(rt, "Wall", {0, 0}, {1, 1});
  auto* lift = DynamicBox(rt, "Lift", {10, 0}, {1, 1});
  lift->GetComponent<Rigidbody2D>()->SetBodyType(RigidbodyType2D::Kinematic);
  // Lets the bodies exist at their first positions, so the moves below have to carry over to
  // bodies already in the world.
  rt.RunFrame();
  wall->transform().SetPosition({5, 5, 0});
  lift->transform().SetPosition({-5, 5, 0});
  // A query in the same frame sees both where the script put them.
  EXPECT_EQ(engine::Physics2D::OverlapPoint({5, 5}), wall->GetComponent<engine::Collider2D>());
  EXPECT_EQ(engine::Physics2D::OverlapPoint({-5, 5}), lift->GetComponent<engine::Collider2D>());
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
  // And a falling body lands on the moved wall.
  auto* box = DynamicBox(rt, "Box", {5, 8}, {1, 1});
  rt.RunFrames(200);
  // The wall's centre is at y 5 and both boxes are 1 high, so the box comes to rest with its
  // centre at 5 + 0.5 + 0.5 = 6.
  EXPECT_NEAR(box->transform().position().y, 6.0f, 0.02f);
}

TEST_F(PhysicsBodyTest, ChildCollidersMoveWithTheirParentBody) {
  StaticBox(rt, "Floor", {0, 0}, {20, 1});
  auto* parent = rt.scene().CreateGameObject("Cart");
  parent->transform().SetPosition({0, 4, 0});
  auto* body = parent->AddComponent<Rigidbody2D>();
  body->SetUseAutoMass(true);
  auto* wheel = rt.scene().CreateGameObject("Wheel", parent);
  wheel->transform().SetLocalPosition({0, -1, 0});
  // The parent has no collider of its own, so the automatic mass of 1 can come only from this
  // default 1 x 1 box.
  wheel->AddComponent<engine::BoxCollider2D>();
  EXPECT_NEAR(body->mass(), 1.0f, 1e-4f) << "the child's collider belongs to the parent's body";
  rt.RunFrames(240);
  // The wheel rests on the floor's top at 0.5 with its centre at 1, and the cart stays one unit
  // above it at 2.
  EXPECT_NEAR(wheel->transform().position().y, 1.0f, 0.02f);
  EXPECT_NEAR(parent->transform().position().y, 2.0f, 0.02f);
}

TEST_F(PhysicsBodyTest, MovingAChildColliderUnderItsBodyReshapesTheBody) {
  engine::Physics2D::SetGravity({0, 0});
  auto* parent = rt.scene().CreateGameObject("Cart");
  auto* body = parent->AddComponent<Rigidbody2D>();
  body->SetUseAutoMass(true);
  auto* child = rt.scene().CreateGameObject("Box", parent);
  child->AddComponent<engine::BoxCollider2D>();
  rt.RunFrame();
  EXPECT_EQ(body->centerOfMass(), Vec2(0, 0));
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), child->GetComponent<engine::Collider2D>());

  child->transform().SetLocalPosition({2, 0, 0});
  child->transform().SetLocalScale({2, 1, 1});
  // Checked without a frame in between, so the getters must notice the transform changes
  // themselves. The box now covers x 1 to 3: its centre is 2, its area 2, and the old spot at the
  // origin is empty.
  EXPECT_NEAR(body->centerOfMass().x, 2.0f, 1e-5f);
  EXPECT_NEAR(body->mass(), 2.0f, 1e-5f);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({2.9f, 0}), child->GetComponent<engine::Collider2D>());
  rt.RunFrames(5);
  EXPECT_EQ(parent->transform().position(), engine::Vec3(0, 0, 0)) << "no push from a stale centre";
}

TEST_F(PhysicsBodyTest, ScriptModeStepsOnlyThroughSimulate) {
  auto* box = DynamicBox(rt, "Box", {0, 0}, {1, 1});
  engine::LogCapture log;
  EXPECT_FALSE(engine::Physics2D::Simulate(0.1f)) << "the engine steps this world itself";
  EXPECT_TRUE(log.Contains("script mode", engine::LogLevel::Error));

  engine::Physics2D::SetSimulationMode(engine::SimulationMode2D::Script);
  EXPECT_EQ(engine::Physics2D::simulationMode(), engine::SimulationMode2D::Script);
  // The frames still run but take no physics step, so the box has to stay exactly where it was.
  rt.RunFrames(10);
  EXPECT_EQ(box->transform().position().y, 0.0f);
  EXPECT_TRUE(engine::Physics2D::Simulate(0.1f));
  // A single step of 0.1 s at 9.81 gives 0.981; a larger value would mean that the ten frames
  // before had stepped the world as well.
  EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().y, -0.981f, 1e-3f);
  EXPECT_FALSE(engine::Physics2D::Simulate(NAN));
}

TEST_F(PhysicsBodyTest, FixedStepFollowsTheRuntime) {
  auto* box = DynamicBox(rt, "Box", {0, 0}, {1, 1});
  engine::Physics2D::SetFixedDeltaTime(1.0f / 120.0f);
  EXPECT_FLOAT_EQ(rt.fixedDeltaTime(), 1.0f / 120.0f);
  auto& world = engine::PhysicsWorld::Of(rt);
  // The count is compared as a difference, so steps taken before this point do not matter.
  auto before = world.stepCount();
  rt.RunFrames(3);
  EXPECT_EQ(world.stepCount() - before, 6) << "two steps a frame";
  EXPECT_NEAR(box->GetComponent<Rigidbody2D>()->velocity().y, -9.81f * 0.05f, 1e-3f);
}

TEST_F(PhysicsBodyTest, NotSimulatedBodyHasNoContactsOrQueryHits) {
  StaticBox(rt, "Floor", {0, 0}, {20, 1});
  auto* box = DynamicBox(rt, "Box", {0, 3}, {1, 1});
  auto* body = box->GetComponent<Rigidbody2D>();
  rt.RunFrame();
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 3}), box->GetComponent<engine::Collider2D>());
  body->SetSimulated(false);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0, 3}), nullptr);
  // The frame above already let the box fall a little, so the position is taken now and later
  // compared exactly.
  float y = box->transform().position().y;
  rt.RunFrames(30);
  EXPECT_EQ(box->transform().position().y, y) << "not simulated: it does not fall";
  // Its own shape still answers point tests.
  EXPECT_TRUE(box->GetComponent<engine::Collider2D>()->OverlapPoint({0, 3}));
  body->SetSimulated(true);
  rt.RunFrames(120);
  // Switching simulation back on must restore contacts as well as gravity: the box falls again and
  // stops on the floor.
  EXPECT_NEAR(box->transform().position().y, 1.0f, 0.02f);
}

// A body out of the simulation drops many fixtures at once when its shape changes; it must come back
// a dynamic body with the new shape's mass.
TEST_F(PhysicsBodyTest, ShapeChangeWhileNotSimulatedKeepsTheBodyDynamic) {
  auto* go = rt.scene().CreateGameObject("Cog");
  go->transform().SetPosition({0, 3, 0});
  auto* body = go->AddComponent<Rigidbody2D>();
  body->SetUseAutoMass(true);
  // Holds the cog still until the new shape is in place, so the fall measured at the end starts
  // from rest.
  body->SetGravityScale(0);
  auto* cog = go->AddComponent<engine::PolygonCollider2D>();
  auto teeth = [](int n, float inner, float outer) {
    std::vector<Vec2> p;
    for (int i = 0; i < n; ++i) {
      const float a = 2 * engine::kPi * static_cast<float>(i) / static_cast<float>(n);
      const float r = (i % 2) ? inner : outer;
      p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
  };
  cog->SetPoints(teeth(48, 0.8f, 1.0f));
  rt.RunFrame();
  // Makes sure that the change below really drops a larger number of fixtures; a simple outline
  // would not exercise this case.
  ASSERT_GT(cog->shapeCount(), 8);
  body->SetSimulated(false);
  cog->SetPoints(teeth(32, 0.4f, 0.5f));
  rt.RunFrame();  // the fixtures are rebuilt here, out of the simulation
  body->SetSimulated(true);
  body->SetGravityScale(1);
  rt.RunFrame();
  EXPECT_EQ(body->bodyType(), RigidbodyType2D::Dynamic);
  // The automatic mass must match the smaller outline. The old cog reached a radius of 1, the new
  // one half that.
  EXPECT_NEAR(body->mass(), cog->area(), 1e-4f);
  const float y = go->transform().position().y;
  rt.RunFrames(30);
  EXPECT_LT(go->transform().position().y, y - 0.5f) << "it falls: dynamic inside the physics engine too";
}

TEST_F(PhysicsBodyTest, WorldIsPerRuntimeAndGoesWithIt) {
  engine::PhysicsWorld* first = &engine::PhysicsWorld::Of(rt);
  engine::Physics2D::SetGravity({0, 1});
  {
    engine::Runtime inner;
    // Creating the inner runtime makes its world the current one, while the outer world goes on
    // existing with its own gravity.
    EXPECT_NE(engine::PhysicsWorld::Current(), first);
    EXPECT_EQ(engine::Physics2D::gravity(), Vec2(0, -9.81f)) << "a fresh world for a fresh runtime";
    DynamicBox(inner, "Box", {0, 0}, {1, 1});
    inner.RunFrames(2);
  }
  // Leaving the block destroys the inner runtime, and the outer world becomes current again with
  // its gravity of (0, 1) intact.
  EXPECT_EQ(engine::PhysicsWorld::Current(), first);
  EXPECT_EQ(engine::Physics2D::gravity(), Vec2(0, 1));
}

}  // namespace
