/*
 * Checks PhysicsController, which applies a level's PhysicsOverrides to the global 2D physics
 * settings and puts the defaults back. A test calls Build to create the controller through the
 * container, then passes overrides to HandlePhysicOverrides and reads the result from Physics2D or
 * from bodies in the running world. The settings outlast a level, so several tests first leave
 * another level's values behind to show that nothing carries over. The parts covered are the
 * collision matrix, the speed and fixed step, the speed caps, and who advances the world when
 * scripts drive the simulation.
 */
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/di/container.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody2d.h"
#include "game/flow/physics_controller.h"
#include "game/flow/physics_overrides.h"
#include "tests/support/param_name.h"

namespace {

using engine::Physics2D;
using Infrastructure::LayersOverride;
using Masks = std::array<std::uint32_t, 32>;

// Also the step in force when a test sets none: the test of the non-finite speed compares against
// it without setting it first.
constexpr float kStep = 1.0f / 60.0f;

// The matrix after a reset: layer 0 meets everything, every other layer meets 0 and itself.
Masks DefaultMasks() {
  // Bit n of a layer's mask says whether it meets layer n. Layer 5, for example, has bits 0 and 5
  // set, which is 0x21.
  Masks m{};
  m[0] = 0xFFFFFFFFu;
  for (int l = 1; l < 32; ++l) m[l] = 1u | (1u << l);
  return m;
}

// Changes the rows of both layers, because the matrix is symmetric. Switching off the pair 0 and 5
// leaves layer 5 with 0x20 and clears bit 5 in the row of layer 0. If a equals b, both lines touch
// the same bit.
void SetPair(Masks& m, int a, int b, bool collide) {
  if (collide) {
    m[a] |= 1u << b;
    m[b] |= 1u << a;
  } else {
    m[a] &= ~(1u << b);
    m[b] &= ~(1u << a);
  }
}

Masks CurrentMasks() {
  Masks m{};
  for (int l = 0; l < 32; ++l) m[l] = Physics2D::GetLayerCollisionMask(l);
  return m;
}

void ExpectMasks(const Masks& expected) {
  const Masks actual = CurrentMasks();
  // Compares the whole matrix and not only the named pairs, so a change that spills over to
  // another layer is found as well.
  for (int l = 0; l < 32; ++l)
    EXPECT_EQ(actual[l], expected[l]) << "collision mask of layer " << l << " (bits: layers it meets)";
}

// The flag has the opposite sense of the one in SetPair: ignore set to true means the layers do
// not meet.
LayersOverride Pair(int layer1, int layer2, bool ignore) {
  LayersOverride o;
  o.layer1 = layer1;
  o.layer2 = layer2;
  o.ignore = ignore;
  return o;
}

class PhysicsControllerTest : public testing::Test {
 protected:
  // The controller as the game scene makes it: a component on an object of its own, initialised
  // by the container.
  void Build() {
    // Not part of SetUp, so that a test can change the engine's settings before the controller
    // first sees them. Until this has run, controller is null and must not be used.
    container.BindInterfacesAndSelf<PhysicsController>().FromNewComponentOnNewGameObject();
    container.Build();
    controller = &container.Resolve<PhysicsController>();
  }

  PhysicsOverrides* Overrides(float speed = 0, float rotation = 0, float translation = 0,
                              std::vector<LayersOverride> layers = {}) {
    // The object's name matters: the expected error lines name the overrides by it. The zeros used
    // as default arguments stand for fields the level has not touched.
    auto* o = rt.scene().CreateGameObject("Level")->AddComponent<PhysicsOverrides>();
    o->GeneralPhysicSpeed = speed;
    o->maxRotationSpeed = rotation;
    o->maxTranslationSpeed = translation;
    o->LayersOverrides = std::move(layers);
    return o;
  }

  // Everything an earlier physics level could have changed.
  void LeaveAnotherLevelsSettings() {
    // Each value differs from its default, so one that is not reset becomes visible. The assertion
    // after it confirms that the settings took effect; without that, a later check for defaults
    // could pass for no reason. It ends only this helper, not the calling test.
    controller->HandlePhysicOverrides(Overrides(3, 7, 0.25f, {Pair(8, 9, false), Pair(0, 5, true)}));
    ASSERT_FLOAT_EQ(Physics2D::maxRotationSpeed(), 7);
  }

  void ExpectDefaults() {
    EXPECT_FLOAT_EQ(controller->PhysicSpeed(), 1);
    // Compared with the controller's own default and not with kStep, because a test may have
    // started with another step.
    EXPECT_FLOAT_EQ(Physics2D::fixedDeltaTime(), controller->DefaultFixedDeltaTime());
    EXPECT_FLOAT_EQ(Physics2D::maxRotationSpeed(), 360);
    EXPECT_FLOAT_EQ(Physics2D::maxTranslationSpeed(), 100);
    ExpectMasks(DefaultMasks());
  }

  engine::Runtime rt;
  engine::di::Container container;
  PhysicsController* controller = nullptr;
};

TEST_F(PhysicsControllerTest, InitializeKeepsTheStepInForceAndMakesTheDefaultTheProjectsState) {
  // Whatever the engine held before the game scene starts is not the game's state.
  Physics2D::SetFixedDeltaTime(0.02f);
  // Layers 0 and 3 normally meet, and 4 and 6 normally do not, so both directions of change have
  // to be undone. The step is the one value that is taken over.
  Physics2D::IgnoreLayerCollision(0, 3, true);
  Physics2D::IgnoreLayerCollision(4, 6, false);
  Physics2D::SetMaxRotationSpeed(5);
  Physics2D::SetMaxTranslationSpeed(5);
  Build();

  EXPECT_NE(rt.scene().Find("PhysicsController"), nullptr) << "an object of its own at the scene root";
  EXPECT_FLOAT_EQ(controller->DefaultFixedDeltaTime(), 0.02f);
  ExpectDefaults();
}

TEST_F(PhysicsControllerTest, APhysicsLevelWithoutOverridesRunsUnderTheDefaults) {
  Build();
  LeaveAnotherLevelsSettings();
  controller->HandlePhysicOverrides(nullptr);
  ExpectDefaults();

  // Overrides whose object is gone count as absent.
  LeaveAnotherLevelsSettings();
  // All three numbers differ from the defaults, so reading them from the destroyed object would
  // show in the check.
  PhysicsOverrides* gone = Overrides(2, 10, 10);
  engine::Ref<PhysicsOverrides> ref(gone);
  engine::DestroyImmediate(gone->gameObject());
  controller->HandlePhysicOverrides(ref);
  ExpectDefaults();
}

// ---------------------------------------------------------------- collision matrix

struct MatrixCase {
  const char* name;
  std::vector<LayersOverride> overrides;
  // Changes to the reset matrix the case expects: {layer, layer, collide}.
  std::vector<std::tuple<int, int, bool>> changes;
  // When this stays null, the test expects no error line at all.
  const char* error = nullptr;  // a fragment of the error line expected, if any
};

void PrintTo(const MatrixCase& c, std::ostream* os) { *os << c.name; }

class ControllerLayerMatrixTest : public PhysicsControllerTest,
                                  public testing::WithParamInterface<MatrixCase> {};

TEST_P(ControllerLayerMatrixTest, EveryLevelStartsFromTheResetMatrixThenTakesItsPairsInOrder) {
  Build();
  LeaveAnotherLevelsSettings();
  // Starts only after the other level's settings are in place, so the error count covers just the
  // level under test.
  engine::LogCapture log;
  controller->HandlePhysicOverrides(Overrides(0, 0, 0, GetParam().overrides));

  // Built from the defaults and not from the matrix in force, so the pairs 8/9 and 0/5 left by the
  // other level must be gone unless the case names them again.
  Masks expected = DefaultMasks();
  for (auto [a, b, collide] : GetParam().changes) SetPair(expected, a, b, collide);
  ExpectMasks(expected);
  if (GetParam().error) {
    EXPECT_TRUE(log.Contains(GetParam().error, engine::LogLevel::Error));
  } else {
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  }

  controller->ResetPhysicToDefault();
  ExpectMasks(DefaultMasks());
}

// The pair 8/9 given twice ends as ignored, which is the reset state, so that case expects no
// change. In the last case the entries with layers 40 and -1 are dropped, but the valid one after
// them still applies, and the error gives the index of the entry.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerLayerMatrixTest,
    testing::Values(MatrixCase{"none", {}, {}},
                    // 8 and 9 meet each other, themselves and layer 0, and nothing else.
                    MatrixCase{"pair_made_to_collide", {Pair(8, 9, false)}, {{8, 9, true}}},
                    // Layer 5 then meets only itself.
                    MatrixCase{"layer_cut_off_from_zero", {Pair(0, 5, true)}, {{0, 5, false}}},
                    MatrixCase{"layer_passes_through_itself", {Pair(3, 3, true)}, {{3, 3, false}}},
                    MatrixCase{"reset_pair_made_to_ignore", {Pair(6, 0, true)}, {{0, 6, false}}},
                    MatrixCase{
                        "later_entry_for_the_same_pair_wins", {Pair(8, 9, false), Pair(9, 8, true)}, {}},
                    MatrixCase{"several_pairs",
                               {Pair(1, 2, false), Pair(2, 31, false), Pair(0, 31, true)},
                               {{1, 2, true}, {2, 31, true}, {0, 31, false}}},
                    MatrixCase{"layer_out_of_range_is_skipped",
                               {Pair(8, 40, false), Pair(-1, 0, true), Pair(8, 9, false)},
                               {{8, 9, true}},
                               "PhysicsOverrides on 'Level': LayersOverrides[0] names layers 8 and 40"}),
    [](const testing::TestParamInfo<MatrixCase>& info) { return std::string(info.param.name); });

// Two boxes dropped onto a floor on another layer: the reset matrix lets them through, the
// level's pair makes the floor hold the one whose layer it names.
TEST_F(PhysicsControllerTest, TheLevelsLayerPairsDecideWhatTheBodiesMeet) {
  // The floor is 1 high and centred on 0, so its top is at 0.5 and a box of height 1 rests at y =
  // 1. In 90 frames a free box falls about 11 units, far below the limit of -3.
  Build();
  auto* floor = rt.scene().CreateGameObject("Floor");
  floor->SetLayer(9);
  floor->transform().SetPosition({0, 0, 0});
  floor->AddComponent<engine::BoxCollider2D>()->SetSize({20, 1});
  auto drop = [&](const char* name, float x, int layer) {
    auto* go = rt.scene().CreateGameObject(name);
    go->SetLayer(layer);
    go->transform().SetPosition({x, 2, 0});
    go->AddComponent<engine::Rigidbody2D>();
    go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
    return go;
  };
  engine::GameObject* held = drop("Held", -3, 8);
  engine::GameObject* falls = drop("Falls", 3, 7);

  controller->HandlePhysicOverrides(Overrides(0, 0, 0, {Pair(8, 9, false)}));
  rt.RunFrames(90);
  EXPECT_NEAR(held->transform().position().y, 1.0f, 0.05f) << "resting on the floor";
  EXPECT_LT(falls->transform().position().y, -3.0f) << "layer 7 meets only 0 and itself";

  // The next level resets: the floor lets the first box through as well.
  controller->HandlePhysicOverrides(nullptr);
  // The held box is already at rest and has to start falling again. One second takes it down
  // almost 5 units from y = 1.
  rt.RunFrames(60);
  EXPECT_LT(held->transform().position().y, -1.0f);
}

// ---------------------------------------------------------------- speed and step

struct SpeedCase {
  // The expected step is the project's step divided by the speed, once the speed is above 0.5:
  // 0.02 at speed 2 gives 0.01. At 0.5 or below, the step stays and the speed counts as 1. A speed
  // of 0.6 passes the limit and makes the step longer, 1/36 of a second instead of 1/60.
  float projectStep;
  float generalPhysicSpeed;
  float expectedStep;
  float expectedSpeed;
};

void PrintTo(const SpeedCase& c, std::ostream* os) {
  *os << "step " << c.projectStep << " speed " << c.generalPhysicSpeed;
}

class ControllerPhysicSpeedTest : public PhysicsControllerTest,
                                  public testing::WithParamInterface<SpeedCase> {};

TEST_P(ControllerPhysicSpeedTest, ASpeedAboveOneHalfShortensTheStepUntilTheLevelEnds) {
  const SpeedCase& c = GetParam();
  Physics2D::SetFixedDeltaTime(c.projectStep);
  Build();
  controller->HandlePhysicOverrides(Overrides(c.generalPhysicSpeed));
  EXPECT_FLOAT_EQ(Physics2D::fixedDeltaTime(), c.expectedStep);
  EXPECT_FLOAT_EQ(controller->PhysicSpeed(), c.expectedSpeed);

  // One second of frames takes as many fixed steps as the step fits into it.
  const std::int64_t before = rt.fixedStepCount();
  rt.RunFrames(60);
  // A step of 0.01 gives about 100 steps in the second. The tolerance of one allows for a step
  // that falls just before or after the edge of the measured time.
  EXPECT_NEAR(static_cast<double>(rt.fixedStepCount() - before), 1.0 / c.expectedStep, 1.0);

  controller->ResetPhysicToDefault();
  // The reset has to return to the step found at Build, which is 0.02 in one of the cases.
  EXPECT_FLOAT_EQ(Physics2D::fixedDeltaTime(), c.projectStep);
  EXPECT_FLOAT_EQ(controller->PhysicSpeed(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, ControllerPhysicSpeedTest,
                         testing::Values(SpeedCase{0.02f, 2, 0.01f, 2},
                                         SpeedCase{kStep, 0, kStep, 1},  // untouched field
                                         SpeedCase{kStep, 0.5f, kStep, 1},
                                         SpeedCase{kStep, 0.6f, kStep / 0.6f, 0.6f},
                                         SpeedCase{kStep, 3, kStep / 3, 3}),
                         [](const auto& info) {
                           // Test names may hold only letters, digits and underscores, and a speed
                           // such as 0.6 has a dot, so the text goes through ParamName along with
                           // the index.
                           return rubout_test::ParamName(
                               "speed " + testing::PrintToString(info.param.generalPhysicSpeed), info.index);
                         });

TEST_F(PhysicsControllerTest, ANonFiniteSpeedIsRefusedWithTheLevelObjectNamed) {
  Build();
  engine::LogCapture log;
  // Infinity is above 0.5, so the limit alone would let it through, and dividing by it would give
  // a step of 0.
  controller->HandlePhysicOverrides(Overrides(INFINITY));
  EXPECT_TRUE(log.Contains("PhysicsOverrides on 'Level': GeneralPhysicSpeed", engine::LogLevel::Error));
  EXPECT_FLOAT_EQ(controller->PhysicSpeed(), 1);
  EXPECT_FLOAT_EQ(Physics2D::fixedDeltaTime(), kStep);
}

// ---------------------------------------------------------------- speed caps

struct CapCase {
  const char* name;
  // A cap applies when it is above zero, however small; 0 and negative values give the default of
  // 360 or 100. The two caps are decided separately, so one may be set while the other keeps its
  // default.
  float maxRotationSpeed, maxTranslationSpeed;
  float expectedRotation, expectedTranslation;
};

void PrintTo(const CapCase& c, std::ostream* os) { *os << c.name; }

class ControllerSpeedCapTest : public PhysicsControllerTest, public testing::WithParamInterface<CapCase> {};

TEST_P(ControllerSpeedCapTest, CapsAboveZeroApplyAndUntouchedOnesAreTheDefaultNotTheLastLevels) {
  Build();
  // Leaves the caps at 7 and 0.25, so an untouched field that kept the old value would differ from
  // the expected default.
  LeaveAnotherLevelsSettings();
  const CapCase& c = GetParam();
  controller->HandlePhysicOverrides(Overrides(0, c.maxRotationSpeed, c.maxTranslationSpeed));
  EXPECT_FLOAT_EQ(Physics2D::maxRotationSpeed(), c.expectedRotation);
  EXPECT_FLOAT_EQ(Physics2D::maxTranslationSpeed(), c.expectedTranslation);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerSpeedCapTest,
    testing::Values(CapCase{"untouched", 0, 0, 360, 100}, CapCase{"rotation_only", 45, 0, 45, 100},
                    CapCase{"translation_only", 0, 0.5f, 360, 0.5f},
                    CapCase{"smallest_editor_values", 0.0001f, 0.0001f, 0.0001f, 0.0001f},
                    CapCase{"negative_ignored", -4, -4, 360, 100}),
    [](const testing::TestParamInfo<CapCase>& info) { return std::string(info.param.name); });

// The caps hold real bodies back while the level lasts, and only then.
TEST_F(PhysicsControllerTest, TheLevelsCapsSlowTheBodiesUntilTheReset) {
  Build();
  auto* go = rt.scene().CreateGameObject("Box");
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  // Without drag only the cap can slow the spin. At 60 steps, 720 degrees a second are 12 degrees
  // per step, well above the cap of 2.
  body->SetAngularDrag(0);
  body->SetAngularVelocity(720);

  // 0.05 units and 2 degrees per step: 3 units and 120 degrees a second at 60 steps.
  controller->HandlePhysicOverrides(Overrides(0, 2, 0.05f));
  rt.RunFrames(60);
  // Free fall would have reached about 9.81 after this second, so a value of 3 can come only from
  // the cap.
  EXPECT_NEAR(-body->velocity().y, 3.0f, 0.01f);
  EXPECT_NEAR(body->angularVelocity(), 120.0f, 0.5f);

  controller->ResetPhysicToDefault();
  // The cap has cut the spin to 120, so it is set again. With the default of 360 degrees per step,
  // 720 a second passes untouched.
  body->SetAngularVelocity(720);
  rt.RunFrames(30);
  // Half a second of gravity adds about 4.9 to the 3 the body already had, which gives nearly 8.
  EXPECT_GT(-body->velocity().y, 6.0f) << "free fall again";
  EXPECT_GT(body->angularVelocity(), 700.0f);
}

// ---------------------------------------------------------------- who steps the world

struct SteppingCase {
  const char* name;
  engine::SimulationMode2D mode;
  float generalPhysicSpeed;
  bool controllerOn;
  // After one second of frames.
  double expectedFallSpeed;  // units per second
  // Counts steps of the physics world, not fixed steps of the runtime. The two part ways when the
  // scripts are in charge and the controller is off: frames go on, but the world stands still.
  std::int64_t expectedWorldSteps;
};

void PrintTo(const SteppingCase& c, std::ostream* os) { *os << c.name; }

class ControllerSteppingTest : public PhysicsControllerTest,
                               public testing::WithParamInterface<SteppingCase> {};

TEST_P(ControllerSteppingTest, ScriptDrivenPhysicsAdvancesOneDefaultStepAtEveryFixedStep) {
  const SteppingCase& c = GetParam();
  Build();
  // Set after Build, so the controller has to take account of the mode while it runs and not only
  // when it is initialised.
  Physics2D::SetSimulationMode(c.mode);
  auto* go = rt.scene().CreateGameObject("Box");
  auto* body = go->AddComponent<engine::Rigidbody2D>();
  go->AddComponent<engine::BoxCollider2D>()->SetSize({1, 1});
  controller->HandlePhysicOverrides(Overrides(c.generalPhysicSpeed));
  controller->SetEnabled(c.controllerOn);

  auto& world = engine::PhysicsWorld::Of(rt);
  const std::int64_t before = world.stepCount();
  rt.RunFrames(60);
  EXPECT_EQ(world.stepCount() - before, c.expectedWorldSteps);
  EXPECT_NEAR(-body->velocity().y, c.expectedFallSpeed, 0.05);
}

// At speed 2 both modes take 120 steps, but of different length. The engine's steps last 1/120 s
// and add up to one second, so the fall reaches 9.81; the script's steps keep the default 1/60 s
// and add up to two seconds, so it reaches 19.62.
INSTANTIATE_TEST_SUITE_P(
    Cases, ControllerSteppingTest,
    testing::Values(
        SteppingCase{"engine_steps_at_speed_1", engine::SimulationMode2D::FixedUpdate, 0, true, 9.81, 60},
        // The engine takes the shortened step: the world keeps real time, in finer steps.
        SteppingCase{"engine_steps_at_speed_2", engine::SimulationMode2D::FixedUpdate, 2, true, 9.81, 120},
        SteppingCase{"script_at_speed_1", engine::SimulationMode2D::Script, 0, true, 9.81, 60},
        // Two default steps a frame: the level runs at twice the speed.
        SteppingCase{"script_at_speed_2", engine::SimulationMode2D::Script, 2, true, 19.62, 120},
        SteppingCase{"script_with_the_controller_off", engine::SimulationMode2D::Script, 2, false, 0, 0}),
    [](const testing::TestParamInfo<SteppingCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicsControllerTest, ADestroyedControllerNoLongerStepsTheWorld) {
  Build();
  // In this mode the steps come from the controller, so a world that keeps moving after its
  // destruction would mean that something still calls it.
  Physics2D::SetSimulationMode(engine::SimulationMode2D::Script);
  auto& world = engine::PhysicsWorld::Of(rt);
  rt.RunFrames(2);
  const std::int64_t before = world.stepCount();
  // Shows that the controller was stepping the world before; otherwise the equal counts at the end
  // would prove nothing.
  EXPECT_GT(before, 0);
  engine::DestroyImmediate(controller->gameObject());
  rt.RunFrames(5);
  EXPECT_EQ(world.stepCount(), before);
}

}  // namespace
