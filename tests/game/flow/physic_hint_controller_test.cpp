/*
 * Checks PhysicHintController, which waits until the hints below its object are won, then notifies
 * its results, plays a clip and raises Completed after a delay. TestHint and TestResult stand at
 * its two ends: a test calls Win on a hint, and each notified result writes its name into one
 * shared list, so order and count can be compared. Init has to run after the hints are created and
 * before they are won. Time passes only through RunFrames, with 60 frames to a second. The last
 * group builds the same setup from JSON templates and checks the load errors.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/flow/physic_hint_controller.h"
#include "game/flow/physics_level_components.h"
#include "game/flow/physics_overrides.h"
#include "game/level/i_physic_hint.h"
#include "game/level/puzzle_element.h"
#include "tests/support/temp_dir.h"

namespace {

// A hint rope or hint mesh as the controller sees it: won on request.
class TestHint : public engine::Component, public IPhysicHint {
 public:
  bool IsWonWithHint() const override { return won; }
  engine::Event<>& WonWithHint() override { return wonWithHint; }
  // The flag is set before the event goes out, so a listener that asks IsWonWithHint while
  // handling the event already gets true.
  void Win() {
    won = true;
    wonWithHint.Raise();
  }

  bool won = false;
  engine::Event<> wonWithHint;
};

// Writes its object's name into the shared list when notified.
class TestResult : public Ombrel::PuzzleElement {
 public:
  void Notify() override { Notes().push_back(gameObject()->name()); }
  // One list for all instances, which keeps the order of notifications across objects. It outlives
  // a test, so both fixtures clear it in SetUp.
  static std::vector<std::string>& Notes() {
    static std::vector<std::string> notes;
    return notes;
  }
};

std::shared_ptr<engine::AnimationClip> SlideClip() {
  // The door slides 5 units to the right over one second.
  auto clip = std::make_shared<engine::AnimationClip>("Slide");
  // The keys are pairs of time and value. The path Door is looked up from the object that plays
  // the clip, so the door has to be a child of that name.
  clip->SetCurve("Door", engine::AnimatedProperty::LocalPositionX, engine::AnimationCurve({{0, 0}, {1, 5}}));
  return clip;
}

class PhysicHintControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    TestResult::Notes().clear();
    level = rt.scene().CreateGameObject("Level");
    door = rt.scene().CreateGameObject("Door", level);
    controller = level->AddComponent<PhysicHintController>();
    // Stores the game time of each completion, which lets a test check both how often and when it
    // happened.
    controller->Completed.Subscribe([this] { completedAt.push_back(rt.time()); });
  }

  // The default parent is the level itself, because the controller looks for hints among the
  // objects below its own.
  TestHint* AddHint(const std::string& name, engine::GameObject* parent = nullptr) {
    return rt.scene().CreateGameObject(name, parent ? parent : level)->AddComponent<TestHint>();
  }
  engine::Ref<Ombrel::PuzzleElement> Result(const std::string& name) {
    return rt.scene().CreateGameObject(name, level)->AddComponent<TestResult>();
  }

  engine::Runtime rt;
  engine::GameObject* level = nullptr;
  engine::GameObject* door = nullptr;
  PhysicHintController* controller = nullptr;
  std::vector<double> completedAt;
};

TEST_F(PhysicHintControllerTest, ThePlaybackStartsOnceEveryHintIsWonAndCompletesAfterItsTime) {
  TestHint* a = AddHint("A");
  TestHint* b = AddHint("B");
  // C sits one level deeper than the others, so the search has to go below the direct children.
  TestHint* c = AddHint("C", rt.scene().CreateGameObject("Deep", level));
  auto* off = rt.scene().CreateGameObject("Off", level);
  AddHint("NeverWon", off);
  // Switched off before Init, which gathers the hints. If NeverWon were gathered too, the playback
  // could not start at all.
  off->SetActive(false);  // hints in switched-off parts are not waited for
  controller->_timeBeforeWin = 2;
  // The empty entry stands between two real ones, so stopping at it instead of skipping it would
  // lose Second.
  controller->resultsWhenHintWon = {Result("First"), nullptr, Result("Second")};
  controller->Init();
  EXPECT_EQ(controller->physicHints().size(), 3u);

  rt.RunFrames(10);
  a->Win();
  b->Win();
  EXPECT_TRUE(TestResult::Notes().empty()) << "two of three won: nothing yet";
  // The gap between the second and the third win makes sure that the two seconds are counted from
  // the last one.
  rt.RunFrames(5);
  c->Win();
  const double wonAt = rt.time();
  EXPECT_EQ(TestResult::Notes(), (std::vector<std::string>{"First", "Second"}));

  // Two seconds are 120 frames. After 119 nothing may have completed, and the next frame has to do
  // it.
  rt.RunFrames(119);
  EXPECT_TRUE(completedAt.empty());
  rt.RunFrames(1);
  ASSERT_EQ(completedAt.size(), 1u);
  EXPECT_NEAR(completedAt[0] - wonAt, 2.0, 1e-9) << "two seconds of game time after the last win";
  // More than another full countdown passes, so a timer that repeats would show up as a second
  // completion.
  rt.RunFrames(200);
  EXPECT_EQ(completedAt.size(), 1u);
  EXPECT_EQ(TestResult::Notes().size(), 2u);
}

TEST_F(PhysicHintControllerTest, AHintWonAgainAfterThePlaybackStartsASecondOne) {
  TestHint* a = AddHint("A");
  controller->_timeBeforeWin = 1;
  controller->resultsWhenHintWon = {Result("Won")};
  controller->Init();
  // If a second Init subscribed to the hint again, each win would notify the result twice and the
  // list would hold four names.
  controller->Init();  // set up twice: still one playback per report

  a->Win();
  rt.RunFrames(30);
  // The first countdown ends 60 frames after the first win and the second at frame 90. The second
  // win comes at frame 30, while the first countdown is still running, so replacing it would leave
  // only one completion.
  a->Win();
  EXPECT_EQ(TestResult::Notes(), (std::vector<std::string>{"Won", "Won"}));
  rt.RunFrames(90);
  EXPECT_EQ(completedAt.size(), 2u) << "each playback runs its own countdown";
}

TEST_F(PhysicHintControllerTest, TheCountdownDiesWithTheLevelCopy) {
  // A restart switches the old copy off, then destroys it.
  for (bool destroy : {false, true}) {
    // Both ways of ending a level run in a runtime of their own, so the second pass starts with a
    // fresh scene.
    SCOPED_TRACE(destroy ? "destroyed" : "switched off");
    engine::Runtime local;
    auto* root = local.scene().CreateGameObject("Level");
    auto* hint = local.scene().CreateGameObject("A", root)->AddComponent<TestHint>();
    auto* playback = root->AddComponent<PhysicHintController>();
    playback->_timeBeforeWin = 1;
    int completed = 0;
    playback->Completed.Subscribe([&] { ++completed; });
    playback->Init();
    hint->Win();
    // Half of the 60 frames of the countdown have passed when the level goes away, and the 120
    // frames afterwards would be plenty to finish it.
    local.RunFrames(30);
    if (destroy) {
      engine::Destroy(root);
    } else {
      root->SetActive(false);
    }
    local.RunFrames(120);
    EXPECT_EQ(completed, 0);
    if (!destroy) {
      root->SetActive(true);
      local.RunFrames(120);
      EXPECT_EQ(completed, 0) << "switching the copy back on does not resume the countdown";
    }
  }
}

TEST_F(PhysicHintControllerTest, ALevelWithoutHintElementsSaysSoAndNeverPlays) {
  engine::LogCapture log;
  // With no hints at all, the condition that every hint is won would hold trivially. The result is
  // set so that a playback started that way would leave a note.
  controller->resultsWhenHintWon = {Result("Won")};
  controller->Init();
  EXPECT_TRUE(log.Contains("NO PHYSIC HINT", engine::LogLevel::Error));
  rt.RunFrames(120);
  EXPECT_TRUE(TestResult::Notes().empty());
  EXPECT_TRUE(completedAt.empty());
}

TEST_F(PhysicHintControllerTest, SwitchingTheHintOnNotifiesTheTwoListsInOrderSkippingEmptyEntries) {
  auto gone = Result("Gone");
  controller->resultsWhenPreActivated = {Result("Pre1"), nullptr, Result("Pre2")};
  controller->resultsWhenActivated = {gone, Result("Act")};
  // Destroyed at once and before Init, so the list holds a reference to an object that no longer
  // exists. It has to be skipped like the null entry in the other list.
  engine::DestroyImmediate(gone->gameObject());
  controller->Init();
  controller->PreActivate();
  // The bar marks the boundary between the two calls, so a result notified by the wrong one would
  // appear on the wrong side.
  TestResult::Notes().push_back("|");
  controller->Activate();
  EXPECT_EQ(TestResult::Notes(), (std::vector<std::string>{"Pre1", "Pre2", "|", "Act"}));
}

// ---------------------------------------------------------------- the animation

enum class AnimationSetup { ComponentWithTheClip, ComponentWithoutTheClip, NoComponent };

struct AnimationCase {
  const char* name;
  AnimationSetup setup;
};

// GoogleTest prints a parameter through this function; without it a failure would show the raw
// bytes of the struct.
void PrintTo(const AnimationCase& c, std::ostream* os) { *os << c.name; }

// The base fixture already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second testing::Test.
class PhysicHintAnimationTest : public PhysicHintControllerTest,
                                public testing::WithParamInterface<AnimationCase> {};

TEST_P(PhysicHintAnimationTest, TheClipBlendsInOnLayerOneAndHoldsItsLastFrame) {
  auto clip = SlideClip();
  if (GetParam().setup != AnimationSetup::NoComponent) {
    auto* animation = level->AddComponent<engine::Animation>();
    // Keeps the component from starting a clip by itself, so the door can move only because of the
    // controller.
    animation->SetPlayAutomatically(false);
    if (GetParam().setup == AnimationSetup::ComponentWithTheClip) animation->AddClip(clip);
  }
  TestHint* a = AddHint("A");
  controller->AnimationClip = clip;
  // Three seconds are 180 frames, the sum of the 9, 111 and 60 frames run after the win, so the
  // completion is due by the last of them.
  controller->_timeBeforeWin = 3;
  controller->Init();
  // Looked up only after Init, since in one of the cases the component does not exist before.
  auto* animation = level->GetComponent<engine::Animation>();
  ASSERT_NE(animation, nullptr) << "Init adds one when the object has none";

  rt.RunFrames(2);
  EXPECT_FLOAT_EQ(door->transform().localPosition().x, 0);
  a->Win();
  // The wrap mode is read from the clip the test holds. With it the clip stays on its last key, so
  // the door does not jump back when the second is over.
  EXPECT_EQ(clip->wrapMode(), engine::WrapMode::ClampForever);
  engine::AnimationState* state = animation->GetState("Slide");
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(state->layer(), 1);

  // The fade takes 18 frames, so after 9 the weight is about one half. The tolerance of 0.06
  // allows for one frame of fading, 1/18.
  rt.RunFrames(9);  // halfway through the 0.3 s fade
  EXPECT_NEAR(state->weight(), 0.5f, 0.06f);
  // 120 frames since the win are two seconds, twice the length of the clip, so the door must be
  // held at 5.
  rt.RunFrames(111);  // past the clip's end
  EXPECT_FLOAT_EQ(state->weight(), 1);
  EXPECT_NEAR(door->transform().localPosition().x, 5, 1e-4f);
  EXPECT_TRUE(animation->IsPlaying("Slide")) << "clamped, not stopped";
  rt.RunFrames(60);
  EXPECT_EQ(completedAt.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhysicHintAnimationTest,
    testing::Values(AnimationCase{"component_holding_the_clip", AnimationSetup::ComponentWithTheClip},
                    AnimationCase{"component_without_the_clip", AnimationSetup::ComponentWithoutTheClip},
                    AnimationCase{"no_component", AnimationSetup::NoComponent}),
    [](const testing::TestParamInfo<AnimationCase>& info) { return std::string(info.param.name); });

TEST_F(PhysicHintControllerTest, WithoutAClipTheResultsAndTheCountdownStillRun) {
  TestHint* a = AddHint("A");
  controller->resultsWhenHintWon = {Result("Won")};
  controller->Init();
  a->Win();
  rt.RunFrames(60);
  EXPECT_EQ(TestResult::Notes(), (std::vector<std::string>{"Won"}));
  EXPECT_EQ(completedAt.size(), 1u) << "an untouched time of 0 completes on the next frame";
  EXPECT_FLOAT_EQ(door->transform().localPosition().x, 0);
}

// ---------------------------------------------------------------- from level templates

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // An output stream creates no folders, so these have to exist before the file is opened.
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file) << text;
}

class PhysicsLevelTemplateTest : public testing::Test {
 protected:
  void SetUp() override {
    // The templates name their components by text, so the types must be registered before the
    // first Load.
    engine::RegisterAnimationTypes();
    RegisterPhysicsLevelComponents();
    engine::ComponentRegistry::Register<TestHint>("TestHint");
    engine::ComponentRegistry::Register<TestResult>("TestResult");
    TestResult::Notes().clear();
    WriteFile(dir / "anim/slide.json",
              R"({"curves": [{"path": "Door", "property": "localPosition.x", "keys": [[0, 0], [1, 5]]}]})");
  }
  std::shared_ptr<engine::Template> Load(const std::string& text, std::vector<std::string>& errors) {
    // Each call overwrites the same file, which lets the error checks expect one file name
    // throughout.
    WriteFile(dir / "levels/level.json", text);
    return assets.Load<engine::Template>(engine::AssetRef::FromPath("levels/level.json"), errors);
  }

  // Members are initialised in the order of declaration, and assets reads the path of dir, so dir
  // has to come first.
  rubout_test::TempDir dir{"physics-level"};
  engine::AssetSystem assets{{dir.path()}};
  engine::Runtime rt;
};

TEST_F(PhysicsLevelTemplateTest, ALevelTemplateCarriesItsOverridesAndItsHintPlayback) {
  std::vector<std::string> errors;
  // References such as @Door:TestResult name an object and a component type. The children they
  // point to come later in the text, so they can be resolved only when the whole tree is known.
  auto t = Load(R"({
    "name": "Level",
    "components": [
      {"type": "PhysicsOverrides", "GeneralPhysicSpeed": 2, "maxRotationSpeed": 90, "maxTranslationSpeed": 4,
       "LayersOverrides": [{"layer1": 8, "layer2": 9, "ignore": false}, {"layer1": 0, "layer2": 5, "ignore": true}]},
      {"type": "Animation", "clips": ["anim/slide.json"], "playAutomatically": false},
      {"type": "PhysicHintController", "AnimationClip": "anim/slide.json", "_timeBeforeWin": 1,
       "resultsWhenPreActivated": ["@Pre:TestResult"], "resultsWhenHintWon": ["@Door:TestResult"]}
    ],
    "children": [
      {"name": "Door", "components": [{"type": "TestResult"}]},
      {"name": "Pre", "components": [{"type": "TestResult"}]},
      {"name": "Rope", "components": [{"type": "TestHint"}]}
    ]})",
                errors);
  // The load errors are printed before the assertion on the template, so a failed load also tells
  // its reason.
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(t);
  engine::GameObject* root = t->Instantiate();

  auto* overrides = root->GetComponent<PhysicsOverrides>();
  EXPECT_FLOAT_EQ(overrides->GeneralPhysicSpeed, 2);
  EXPECT_FLOAT_EQ(overrides->maxRotationSpeed, 90);
  EXPECT_FLOAT_EQ(overrides->maxTranslationSpeed, 4);
  ASSERT_EQ(overrides->LayersOverrides.size(), 2u);
  EXPECT_EQ(overrides->LayersOverrides[1].layer1, 0);
  EXPECT_EQ(overrides->LayersOverrides[1].layer2, 5);
  EXPECT_TRUE(overrides->LayersOverrides[1].ignore);

  auto* playback = root->GetComponent<PhysicHintController>();
  int completed = 0;
  playback->Completed.Subscribe([&] { ++completed; });
  playback->Init();
  // PreActivate notifies Pre, and the win then notifies Door, which gives the order expected
  // below.
  playback->PreActivate();
  root->Find("Rope")->GetComponent<TestHint>()->Win();
  EXPECT_EQ(TestResult::Notes(), (std::vector<std::string>{"Pre", "Door"}));
  // 90 frames are one and a half seconds: enough for the countdown of one second, and for the clip
  // to reach its last key.
  rt.RunFrames(90);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(root->Find("Door")->transform().localPosition().x, 5, 1e-4f) << "the clip from the template";
}

TEST_F(PhysicsLevelTemplateTest, BadFieldsAreLoadErrorsNamingTheFileObjectAndField) {
  struct Case {
    const char* component;
    const char* fragment;
  };
  // Each entry breaks one field. The list errors carry an index, as in LayersOverrides[0], and
  // layer 32 is the first number above the allowed range of 0 to 31.
  const Case cases[] = {
      {R"({"type": "PhysicsOverrides", "LayersOverrides": [{"layer1": 8, "layer3": 9}]})",
       "field 'LayersOverrides[0].layer3': unknown field of LayersOverride"},
      {R"({"type": "PhysicsOverrides", "LayersOverrides": [{"layer1": 8, "layer2": 9, "ignore": "yes"}]})",
       "field 'LayersOverrides[0].ignore': expected true or false"},
      {R"({"type": "PhysicsOverrides", "LayersOverrides": [{"layer1": 8, "layer2": 32}]})",
       "field 'LayersOverrides[0].layer2': must be from 0 to 31"},
      {R"({"type": "PhysicsOverrides", "LayersOverrides": [[8, 9, true]]})",
       "field 'LayersOverrides[0]': expected an object"},
      {R"({"type": "PhysicsOverrides", "GeneralPhysicSpeed": "fast"})", "field 'GeneralPhysicSpeed'"},
      {R"({"type": "PhysicHintController", "resultsWhenHintWon": ["@Nowhere:TestResult"]})",
       "field 'resultsWhenHintWon[0]'"},
      {R"({"type": "PhysicHintController", "AnimationClip": "anim/missing.json"})", "field 'AnimationClip'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    std::vector<std::string> errors;
    // The component sits on a child, so the error has to give the full object path and not just
    // the name of the root.
    auto t = Load(std::string(R"({"name": "Level", "children": [{"name": "Physics", "components": [)") +
                      c.component + "]}]}",
                  errors);
    EXPECT_EQ(t, nullptr);
    bool found = false;
    for (const auto& e : errors) {
      // The fragment, the file and the object have to stand in the same error line; spread over
      // several lines they do not count.
      found =
          found || (e.find(c.fragment) != std::string::npos && e.find("level.json") != std::string::npos &&
                    e.find("object 'Level/Physics'") != std::string::npos);
    }
    EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
  }
}

}  // namespace
