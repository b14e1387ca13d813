/*
 * Runs the level controller against the real hub, progress, asset loading and frame loop, and
 * checks both its state and the exact order in which others hear from it. Level templates are
 * built as JSON strings, written to a temporary directory next to a catalogue, and loaded like
 * shipped ones, with fake elements in place of the real puzzle pieces. Fakes and hub listeners
 * append to one shared list, so a single comparison covers order, repetition and absence. A test
 * starts with Begin, which leaves the first level loading, or with Play, which also runs the frame
 * that brings it up and clears the list. After that it drives the controller directly or through
 * hub events, and runs a frame wherever a load or a destruction has to finish.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/prefs/preference_store.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "game/flow/asset_provider.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_data.h"
#include "game/flow/level_factory.h"
#include "game/flow/level_sequence.h"
#include "game/flow/main_level_sequence_service.h"
#include "game/flow/physic_hint_controller.h"
#include "game/flow/physics_controller.h"
#include "game/flow/remote_configs_service.h"
#include "game/game_components.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/fluid_component.h"
#include "game/geometry/fluid_renderer.h"
#include "game/level/i_block_area.h"
#include "game/level/i_erasable.h"
#include "game/level/i_failable.h"
#include "game/level/i_winnable.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/level/puzzle_element.h"
#include "game/services/hint_service.h"
#include "game/services/vorlin_placements.h"
#include "game/ui/ui_service.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/game/services/ad_world.h"
#include "tests/support/temp_dir.h"

namespace {

using Infrastructure::LevelController;
using Infrastructure::LevelData;
using Names = std::vector<std::string>;

// Everything the level's elements and the hub's listeners see, in one order.
Names* g_calls = nullptr;
// Does nothing while no list is set, so elements and listeners that outlive a test body can still
// call it.
void Note(const std::string& what) {
  if (g_calls) g_calls->push_back(what);
}

// Gives the suffix the expected lists are written with: Moved with blocked set becomes
// "(1,blocked)", Began without it "(0)". A change in the numeric values of TouchPhase would change
// these strings.
std::string Phase(TouchPhase phase, bool blocked) {
  return "(" + std::to_string(static_cast<int>(phase)) + (blocked ? ",blocked" : "") + ")";
}

// Level elements with state the tests set, standing in for the real ones behind the same contracts.
class FakeErasable : public engine::Component, public IErasable {
 public:
  // Set from the level's JSON or by a test; Erase leaves it alone, so a stroke alone does not make
  // this element count as interacted.
  bool interacted = false;
  std::shared_ptr<engine::Material> eraseMat;
  engine::Ref<engine::Camera> camera;

  void Init() override { Note(name() + ".Init"); }
  // Keeps both arguments as well as logging, so a test can check that the very same material and
  // camera arrived.
  void SetEraseMaterial(const std::shared_ptr<engine::Material>& mat, engine::Camera* cam) override {
    eraseMat = mat;
    camera = cam;
    Note(name() + ".SetEraseMaterial");
  }
  void SetDefaultMaterial() override { Note(name() + ".SetDefaultMaterial"); }
  void FinishErasable() override { Note(name() + ".FinishErasable"); }
  bool WasInteracted() const override { return interacted; }
  // The line itself is ignored; what matters to the tests is who was called, in which phase, and
  // whether the call was blocked.
  void Erase(IErasingLine&, TouchPhase phase, bool blocked) override {
    Note(name() + ".Erase" + Phase(phase, blocked));
  }
  void ResetAttempt() override { Note(name() + ".ResetAttempt"); }
  void ActivateHint() override { Note(name() + ".ActivateHint"); }
};

// A block area is erasable too; this one can be set to activate when the stroke reaches it.
class FakeBlock : public FakeErasable, public IBlockArea {
 public:
  // Stays true once set, since ResetAttempt only logs. A later pass over the same copy of the
  // level therefore starts out blocked; a fresh copy takes the value from its JSON again.
  bool activated = false;
  bool activateOnErase = false;

  bool WasBlockActivated() const override { return activated; }
  void Erase(IErasingLine& line, TouchPhase phase, bool blocked) override {
    // Logged before the activation below, so the block's own entry shows the state it was called
    // with and only elements erased after it can see the change.
    FakeErasable::Erase(line, phase, blocked);
    if (activateOnErase) activated = true;
  }
};

// Completion is purely what the JSON or the test says: CheckWin records the call but never
// completes the element.
class FakeWinnable : public engine::Component, public IWinnable {
 public:
  bool completed = false;

  // Stays true even after SetWinAvailable(false), so the log entry is the only trace of the
  // controller switching it off.
  bool WinAvailable() const override { return true; }
  // std::to_string turns the bool into a digit, which is why the expected lists read
  // "WinAvailable=0".
  void SetWinAvailable(bool value) override { Note(name() + ".WinAvailable=" + std::to_string(value)); }
  bool IsCompleted() const override { return completed; }
  void CheckWin(TouchPhase phase, bool blocked) override {
    Note(name() + ".CheckWin" + Phase(phase, blocked));
  }
  void ActivateWinResult() override { Note(name() + ".ActivateWinResult"); }
};

// The two flags are independent: failed says that a fail has happened, fatal whether it should end
// play. An element can be marked fatal long before it fails.
class FakeFailable : public engine::Component, public Infrastructure::IFailable {
 public:
  bool failed = false;
  bool fatal = false;

  bool FailAvailable() const override { return true; }
  void SetFailAvailable(bool value) override { Note(name() + ".FailAvailable=" + std::to_string(value)); }
  bool FatalFail() const override { return fatal; }
  bool IsFailed() const override { return failed; }
  void ActivateFailResult() override { Note(name() + ".ActivateFailResult"); }
};

// Target for the "@Object:FakeAction" references in level JSON; its entry shows when the
// controller ran a list of actions relative to the other steps.
class FakeAction : public Ombrel::PuzzleElement {
 public:
  void Notify() override { Note(name() + ".Notify"); }
};

// Binds the type and field names used in the JSON strings to the fakes, so it has to run before
// any level is loaded. SetUp calls it for each test, so tests sharing a process register the same
// names again.
void RegisterTypes() {
  using engine::ComponentRegistry;
  RegisterGameComponents();
  ComponentRegistry::Register<FakeErasable>("FakeErasable").Field("interacted", &FakeErasable::interacted);
  // The base is named so that the registry knows a FakeBlock is also a FakeErasable.
  ComponentRegistry::Register<FakeBlock>("FakeBlock")
      .Base<FakeErasable>()
      .Field("activated", &FakeBlock::activated)
      .Field("activateOnErase", &FakeBlock::activateOnErase);
  ComponentRegistry::Register<FakeWinnable>("FakeWinnable").Field("completed", &FakeWinnable::completed);
  ComponentRegistry::Register<FakeFailable>("FakeFailable")
      .Field("failed", &FakeFailable::failed)
      .Field("fatal", &FakeFailable::fatal);
  ComponentRegistry::Register<FakeAction>("FakeAction");
}

// An object with one component; `fields` continue the component's JSON.
std::string Element(const std::string& name, const std::string& type, const std::string& fields = "") {
  // Element("B", "FakeBlock", R"("activated": true)") gives {"name": "B", "components": [{"type":
  // "FakeBlock", "activated": true}]}. Nothing is escaped, so names and fields must already be
  // valid inside JSON.
  return "{\"name\": \"" + name + "\", \"components\": [{\"type\": \"" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// A level template: LevelData (and `rootComponents`) on the root, `children` below it.
std::string Level(const std::vector<std::string>& children, const std::string& rootComponents = "") {
  // The separator goes in front of each child but the first; with no children the result is an
  // empty, still valid array.
  std::string list;
  for (const auto& child : children) list += (list.empty() ? "" : ", ") + child;
  // The root is named "Level" in each template, which is what tests pass to Find to reach
  // LevelData or a root component. The task text here is the one seen later as "hub:Task Erase
  // it".
  return "{\"name\": \"Level\", \"components\": [{\"type\": \"LevelData\", \"LevelTaskText\": \"Erase it\"}" +
         (rootComponents.empty() ? "" : ", " + rootComponents) + "], \"children\": [" + list + "]}";
}

const std::string kPhysicHint = R"({"type": "PhysicHintController"})";

// Distinct per level and 32 hex digits long: level 20 is 0x14, so its text ends in 1e7e1014 after
// 24 zeros. The buffer has one more char for the terminator.
std::string Guid(int level) {
  char text[33];
  std::snprintf(text, sizeof text, "%032x", 0x1e7e1000 + level);
  return text;
}

// Relative to the test's directory. The same string goes into the catalogue, names the file on
// disk and is looked for in error messages, so the three cannot drift apart.
std::string LevelPath(int level) { return "levels/level_" + std::to_string(level) + ".json"; }

void WriteFile(const std::filesystem::path& file, const std::string& text) {
  // An ofstream does not create directories, so "levels" has to exist before the first template is
  // written.
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so the text is on disk before
  // anything tries to load it.
  std::ofstream(file) << text;
}

// A rewarded advertisement of one second, always there; interstitials never come before shown
// level 6, which these tests do not reach.
engine::SdkConfig HintAdvertisement() {
  engine::SdkConfig config = engine::SdkConfig::Defaults();
  config.placements[VorlinReward::HINT] = rubout_test::Placement(rubout_test::kAlways, 1);
  return config;
}

// The main camera and the gameplay components the controller is built on. The erase mask and the
// eraser's look are left unset: the controller only hands the erase material on.
struct Gameplay {
  // Plain pointers into the runtime's scene, which owns the objects; they are valid only as long
  // as that scene keeps them.
  engine::Camera* camera;
  ErasingRender* erasingRender;
  ErasingDrawingController* drawing;
  FluidRenderer* fluidRenderer;
  PhysicsController* physics;
};

Gameplay MakeGameplay(engine::Runtime& rt) {
  // Their fields are set before they wake, as a template would have them.
  engine::Runtime::AwakeSuspension hold(rt);
  // One common parent outside any level, so these objects stay when a level is left and destroyed.
  engine::GameObject* root = rt.scene().CreateGameObject("GameplayComponents");
  auto part = [&](const char* name) { return rt.scene().CreateGameObject(name, root); };
  Gameplay g{};
  g.camera = part("MainCamera")->AddComponent<engine::Camera>();
  g.erasingRender = part("ErasingRender")->AddComponent<ErasingRender>();
  // A test later compares this pointer with the one each erasable received, so what matters is its
  // identity, not its contents.
  g.erasingRender->targetErasableImageMat = std::make_shared<engine::Material>(nullptr, "erase");
  g.drawing = part("Eraser")->AddComponent<ErasingDrawingController>();
  g.fluidRenderer = part("FluidRenderer")->AddComponent<FluidRenderer>();
  // A camera of its own, separate from the main one; its enabled flag is how the tests see whether
  // the water is switched on.
  g.fluidRenderer->fluidCam = part("FluidCamera")->AddComponent<engine::Camera>();
  g.fluidRenderer->fluidMat = std::make_shared<engine::Material>(nullptr, "water");
  g.physics = part("PhysicsController")->AddComponent<PhysicsController>();
  // The suspension ends as the function returns, after the last field has been set.
  return g;
}

// The controller on the real hub, progress, preference store, level order, asset system and
// loader, with a real loop stepping frames. The tests play the erasing game's part.
class LevelControllerTest : public rubout_test::GlTest {
 public:
  // The fixture's members, gameplay components included, are already built when this runs; only
  // the level types and the call list still need setting up.
  void SetUp() override {
    GlTest::SetUp();
    RegisterTypes();
    g_calls = &calls;
  }
  void TearDown() override {
    rt.RunFrame();  // lets every load finish
    // Must happen before the fixture is destroyed: calls is the last member and so the first to
    // go, while the scene and the hub that may still trigger Note go later.
    g_calls = nullptr;
  }

  // Writes the level list (entry i is levels[i]) and starts the first level, which loads.
  void Begin(const std::vector<std::string>& levels, const std::string& remoteOrder = "") {
    std::string guids;
    for (size_t i = 0; i < levels.size(); ++i) {
      const int level = static_cast<int>(i);
      // Adds one "guid": "path" pair to the catalogue, with a separator in front of each but the
      // first.
      guids += std::string(i ? ", " : "") + "\"" + Guid(level) + "\": \"" + LevelPath(level) + "\"";
      WriteFile(dir / LevelPath(level), levels[i]);
      // Entry i of the list is level i, so without a remote order position and level number are
      // the same.
      list.listOfLevels.push_back(Guid(level));
    }
    // The asset system was built over this directory while it was still empty, so the catalogue
    // has to be written before the first load asks for it.
    WriteFile(dir / "catalog.json", "{\"guids\": {" + guids + "}}");
    if (!remoteOrder.empty()) {
      // Starts from the current configuration and changes one field, so the hint placement the
      // fixture was built with stays in force.
      engine::SdkConfig sdkConfig = world.sdk->Config();
      sdkConfig.gameplaySequence = remoteOrder;
      world.sdk->SetConfig(sdkConfig);
    }

    // Subscription order as at start-up: services, listeners, then the controller.
    sequence.Initialize();
    physics->Initialize();
    // Listening before the controller exists puts the hub's entry first in the log: "hub:Restart"
    // comes ahead of whatever the controller does in answer to it.
    ListenToHub();
    controller = std::make_unique<LevelController>(camera, erasingRender, drawing, fluidRenderer, hub, hint,
                                                   factory, progress, ui, physics);
    controller->Init();
    // Only starts the load. No frame runs here, so a test that calls Begin directly can look at
    // the controller while it is still waiting.
    controller->StartLevel();
  }

  // Begin, let the first level load, and forget what its start did.
  void Play(const std::vector<std::string>& levels, const std::string& remoteOrder = "") {
    Begin(levels, remoteOrder);
    // One frame is enough for the first template to arrive and the level to start.
    rt.RunFrame();
    // A failed ASSERT returns from this helper only, not from the test that called it; a caller
    // that must not continue has to ask HasFatalFailure.
    ASSERT_TRUE(controller->IsLevelPlaying());
    calls.clear();
  }

  // Each entry carries the event's name and, where the timing matters, the state a listener would
  // read at that moment.
  void ListenToHub() {
    hub.OnLevelTaskUpdated.Subscribe([](const std::string& task) { Note("hub:Task " + task); });
    hub.OnRestartInterstitialCalled.Subscribe([] { Note("hub:RestartInterstitial"); });
    hub.OnRestartCalled.Subscribe([] { Note("hub:Restart"); });
    hub.OnNextLevelCalled.Subscribe([] { Note("hub:NextLevel"); });
    hub.OnResetDataBetweenLevels.Subscribe([] { Note("hub:Reset"); });
    // The expected value is playing=0: listeners are told of the start before the controller
    // counts as playing.
    hub.OnLevelStarted.Subscribe([this] { Note("hub:Started playing=" + std::to_string(Playing())); });
    hub.OnPhysicLevelStarted.Subscribe([] { Note("hub:PhysicStarted"); });
    hub.OnPreLevelWon.Subscribe([] { Note("hub:PreWon"); });
    // What the analytics and the rating popup read when a level is won.
    hub.OnLevelWon.Subscribe([this] {
      // Shows that the win is announced before progress moves on: the level shown as 1 is still
      // reported as 1 here, and play has not ended yet.
      Note("hub:Won show=" + std::to_string(progress.LevelShowNumber()) +
           " playing=" + std::to_string(Playing()));
    });
    hub.OnPostLevelWon.Subscribe([] { Note("hub:PostWon"); });
    hub.OnLevelFailed.Subscribe([] { Note("hub:Failed"); });
    ui.OnFailImagePosUpdated.Subscribe([](engine::Vec2 pos) {
      // Coordinates are cut to whole numbers to keep the entries short, so only whole positions
      // can be told apart.
      Note("ui:FailImagePos " + std::to_string(int(pos.x)) + "," + std::to_string(int(pos.y)));
    });
  }

  // Guards against the controller not existing, because the listeners calling it are subscribed
  // before Begin creates it.
  bool Playing() const { return controller && controller->IsLevelPlaying(); }
  // The update step's result check: only while the level is playing.
  void Check(TouchPhase phase = TouchPhase::Began) {
    // Once a win or a fatal fail has stopped play this is a no-op, so a test can call it again and
    // expect no further entries.
    if (controller->IsLevelPlaying()) controller->CheckResult(phase);
  }
  // As the hint button asks; the rewarded advertisement runs its second and the level restarts.
  void GrantHint() {
    hint.RequestHint(nullptr);
    // Leaves as soon as the hint is active. The limit of 300 frames makes a hint that is never
    // granted fail the assertion below instead of looping forever.
    for (int frame = 0; frame < 5 * 60 && !hint.IsHintActive(); ++frame) rt.RunFrame();
    ASSERT_TRUE(hint.IsHintActive());
  }

  // An element of the level on the scene (the left level is inactive until it is destroyed).
  template <class T>
  T* Find(const std::string& objectName) {
    // The search skips inactive objects, so during a restart it finds the new copy and not the one
    // being left.
    for (T* t : rt.scene().FindObjectsOfType<T>()) {
      if (t->name() == objectName) return t;
    }
    // A miss is a non-fatal failure, so the test carries on with the null returned below.
    ADD_FAILURE() << "no " << objectName << " in the level on the scene";
    return nullptr;
  }
  // Passing true counts inactive objects too, so a level that has been switched off but not yet
  // destroyed still shows: 2 right after a restart, 1 after the frame.
  int LevelsOnScene() { return static_cast<int>(rt.scene().FindObjectsOfType<LevelData>(true).size()); }
  // Number of handles open on a template; 0 means that it has been released.
  int Held(const std::string& guid) { return assets.HandleCount(guid); }

  // Members are built in this order and destroyed in reverse, so each one must come after those it
  // is given. The directory comes first, because the asset system reads from it.
  rubout_test::TempDir dir{"level-controller"};
  engine::AssetSystem assets{{dir.path()}};
  // The loop, the hub, progress on a real preference file, and the advertising side with the real
  // hint service on the simulated SDK, initialised before the controller as at start-up.
  rubout_test::AdWorld world{HintAdvertisement()};
  // This and the next references are short names for parts of world and own nothing, so world has
  // to stay above them.
  engine::Runtime& rt = world.rt;
  Infrastructure::LevelService& hub = world.hub;
  Infrastructure::ProgressService& progress = world.progress;
  engine::PreferenceStore& prefs = world.prefs;
  HintService& hint = *world.hints;
  // Empty until Begin fills it, which is why the sequence below is initialised there and not on
  // construction.
  LevelSequence list;
  RemoteConfigsService config;
  Infrastructure::MainLevelSequenceService sequence{config, list, progress, prefs};
  Assets::AssetProvider provider{assets};
  Assets::LevelFactory factory{provider, sequence};
  Ombrel::UIService ui;
  // Builds the scene objects at construction time, so rt must already be bound; the five pointers
  // below are copies for easier reading in tests.
  Gameplay gameplay = MakeGameplay(rt);
  engine::Camera* camera = gameplay.camera;
  ErasingRender* erasingRender = gameplay.erasingRender;
  ErasingDrawingController* drawing = gameplay.drawing;
  FluidRenderer* fluidRenderer = gameplay.fluidRenderer;
  PhysicsController* physics = gameplay.physics;
  // Created in Begin, since it has to subscribe after the listeners. Being declared below
  // everything it is given, it is destroyed before them.
  std::unique_ptr<LevelController> controller;
  Names calls;
};

// ---------------------------------------------------------------- transitions

struct TransitionCase {
  // Also becomes the test's name suffix, so it must be unique and made of characters that a test
  // name allows.
  const char* name;
  // The same template is used for each position of the list, levelCount times under different
  // GUIDs.
  std::string level;
  // Works on the fixture from outside, through its public members.
  std::function<void(LevelControllerTest&)> act;
  Names expected;  // what the act makes the hub and the elements see, in order
  bool playing;
  bool failState;
  // The remaining fields set where play begins. With 22 levels and index 21, for example, the
  // first level played is the last position.
  int levelCount = 3;
  int startIndex = 0;
  int startShowNumber = 1;
};

// Makes the test framework print the case's name in failure output instead of the raw contents of
// the struct.
void PrintTo(const TransitionCase& c, std::ostream* os) { *os << c.name; }

// What the hub announces on a win at show number 1. A case starting at another number has to spell
// the entries out, as the restart case does with show=3.
const Names kWon = {"hub:PreWon", "hub:Won show=1 playing=1", "hub:PostWon"};

// Puts the shared win entries between a case's own, keeping the order of the parts.
Names Join(std::initializer_list<Names> parts) {
  Names out;
  for (const auto& part : parts) out.insert(out.end(), part.begin(), part.end());
  return out;
}

class LevelControllerTransitions : public LevelControllerTest,
                                   public testing::WithParamInterface<TransitionCase> {};

TEST_P(LevelControllerTransitions, MovesThroughTheLevelStates) {
  const TransitionCase& c = GetParam();
  // Written before Play, so that the controller's first start already finds the stored position.
  prefs.SetInt(Infrastructure::ProgressService::LevelIndexKey, c.startIndex);
  prefs.SetInt(Infrastructure::ProgressService::LevelShowNumKey, c.startShowNumber);
  Play(std::vector<std::string>(c.levelCount, c.level));
  // Without a playing level the act would work on nothing, so the case ends here.
  if (HasFatalFailure()) return;

  c.act(*this);

  // Compares the full list, so an extra or repeated entry fails the case just as a missing one
  // does.
  EXPECT_EQ(calls, c.expected);
  EXPECT_EQ(controller->IsLevelPlaying(), c.playing);
  EXPECT_EQ(controller->IsLevelFailState(), c.failState);
  EXPECT_TRUE(controller->HasLevelOnScene());
}

// The values after each expected list are playing, fail state and then the optional start
// settings. In these lists a win found by a check logs the winnable's ActivateWinResult after the
// three hub entries, while a win through the hint controller's completion logs it before them.
INSTANTIATE_TEST_SUITE_P(
    Level, LevelControllerTransitions,
    testing::Values(
        TransitionCase{"BlockHoldsBackWinAndFail",
                       Level({Element("E", "FakeErasable", R"("interacted": true)"),
                              Element("B", "FakeBlock", R"("activated": true)"),
                              Element("W", "FakeWinnable", R"("completed": true)"),
                              Element("F", "FakeFailable", R"("failed": true, "fatal": true)")}),
                       [](LevelControllerTest& t) { t.Check(); },
                       {"W.CheckWin(0,blocked)"},
                       true,
                       false},
        TransitionCase{"HintLiftsTheBlockAndHoldsBackTheFail",
                       Level({Element("E", "FakeErasable", R"("interacted": true)"),
                              Element("B", "FakeBlock", R"("activated": true)"), Element("W", "FakeWinnable"),
                              Element("F", "FakeFailable", R"("failed": true, "fatal": true)")}),
                       [](LevelControllerTest& t) {
                         // The hint restarts the level, so the check below meets a fresh copy with
                         // the block activated and the fail set again from the JSON. That the
                         // entry then has no "blocked" and no fail follows is due to the hint
                         // alone.
                         t.GrantHint();
                         t.calls.clear();
                         t.Check(TouchPhase::Moved);
                       },
                       {"W.CheckWin(1)"},
                       true,
                       false},
        TransitionCase{"FatalFailStopsTheLevel",
                       Level({Element("E", "FakeErasable"), Element("W", "FakeWinnable"),
                              Element("F", "FakeFailable", R"("failed": true, "fatal": true)")}),
                       [](LevelControllerTest& t) {
                         t.Check();
                         // Play has stopped, so this adds nothing; a second "hub:Failed" in the
                         // list would mean that the fatal fail did not end the level.
                         t.Check();
                       },
                       {"hub:Failed", "F.ActivateFailResult", "E.FinishErasable", "F.FailAvailable=0",
                        "W.WinAvailable=0"},
                       false,
                       true},
        TransitionCase{"NonFatalFailKeepsPlayingAndTheLevelCanStillBeWon",
                       Level({Element("E", "FakeErasable"), Element("W", "FakeWinnable"),
                              Element("F", "FakeFailable", R"("failed": true)")}),
                       [](LevelControllerTest& t) {
                         t.Check();
                         // The failable still reports failed, yet the next check logs no second
                         // fail and takes the win. The fail state remains set afterwards, so this
                         // case ends not playing but with failState true.
                         t.Find<FakeWinnable>("W")->completed = true;
                         t.Check();
                       },
                       Join({{"hub:Failed", "F.ActivateFailResult", "E.FinishErasable", "F.FailAvailable=0"},
                             kWon,
                             {"W.ActivateWinResult", "E.FinishErasable", "F.FailAvailable=0"}}),
                       false, true},
        TransitionCase{
            "ASecondFailIsNotTaken",
            Level({Element("W", "FakeWinnable"), Element("F1", "FakeFailable", R"("failed": true)"),
                   Element("F2", "FakeFailable", R"("fatal": true)")}),
            [](LevelControllerTest& t) {
              t.Check();
              // F2 is fatal, but a fail has already been taken in this attempt, so it neither logs
              // anything nor stops play.
              t.Find<FakeFailable>("F2")->failed = true;
              t.Check();
            },
            {"hub:Failed", "F1.ActivateFailResult", "F1.FailAvailable=0", "F2.FailAvailable=0"},
            true,
            true},
        TransitionCase{"ALevelWithoutWinnablesIsWonAtTheFirstCheck", Level({Element("E", "FakeErasable")}),
                       [](LevelControllerTest& t) { t.Check(); }, Join({kWon, {"E.FinishErasable"}}), false,
                       false},
        TransitionCase{"WinningTheLastPositionEndsTheLap",
                       Level({Element("W", "FakeWinnable", R"("completed": true)")}),
                       [](LevelControllerTest& t) {
                         t.Check();
                         EXPECT_EQ(t.progress.Lap(), 1);
                         // After the last of 22 positions the index goes to 20, not back to 0.
                         EXPECT_EQ(t.progress.LevelIndex(), 20);
                         EXPECT_EQ(t.progress.LevelShowNumber(), 2);
                         // Preloaded: position 0, as the index reads after the last one; fetched:
                         // the position after the lap end.
                         EXPECT_EQ(t.factory.LastInstantiatedAssetGUID(), Guid(20));
                         // Lets the pending loads finish, so that each of the two templates is
                         // held exactly once.
                         t.rt.RunFrame();
                         EXPECT_EQ(t.Held(Guid(0)), 1);
                         EXPECT_EQ(t.Held(Guid(20)), 1);
                       },
                       Join({kWon, {"W.ActivateWinResult"}}), false, false, 22, 21},
        TransitionCase{
            "RestartAfterAWinReturnsTheProgressAndStartsAtOnce",
            Level({Element("W", "FakeWinnable", R"("completed": true)")}),
            [](LevelControllerTest& t) {
              t.Check();
              // The win moved the stored index from 1 to 2 and the show number on from 3; the
              // restart has to undo both, or replaying a won level would skip one.
              EXPECT_EQ(t.progress.LevelIndex(), 2);
              // No frame is run after this: the level's template is still held, so the new copy
              // starts inside the call.
              t.hub.RestartCalled(true);
              EXPECT_EQ(t.progress.LevelIndex(), 1);
              EXPECT_EQ(t.progress.LevelShowNumber(), 3);
            },
            {"hub:PreWon", "hub:Won show=3 playing=1", "hub:PostWon", "W.ActivateWinResult", "hub:Reset",
             "hub:RestartInterstitial", "hub:Restart", "hub:Task Erase it", "hub:Started playing=0"},
            true,
            false,
            3,
            1,
            3},
        TransitionCase{"HintCompletionAfterAFatalFailDoesNothing",
                       Level({Element("W", "FakeWinnable"),
                              Element("F", "FakeFailable", R"("failed": true, "fatal": true)")},
                             kPhysicHint),
                       [](LevelControllerTest& t) {
                         t.Check();
                         // Raised by hand after play has stopped; the expected list ends with the
                         // fail's own entries.
                         t.Find<PhysicHintController>("Level")->Completed.Raise();
                       },
                       {"hub:Failed", "F.ActivateFailResult", "F.FailAvailable=0", "W.WinAvailable=0"},
                       false,
                       true},
        TransitionCase{"HintCompletionAfterAWinDoesNothing",
                       Level({Element("W", "FakeWinnable", R"("completed": true)")}, kPhysicHint),
                       [](LevelControllerTest& t) {
                         t.Check();
                         // The win is already announced, so a completion arriving late must not
                         // announce it a second time or advance progress again.
                         t.Find<PhysicHintController>("Level")->Completed.Raise();
                       },
                       Join({kWon, {"W.ActivateWinResult"}}), false, false},
        TransitionCase{
            "HintCompletionWhilePlayingWinsWithNothingCompleted",
            Level({Element("W", "FakeWinnable"), Element("F", "FakeFailable")}, kPhysicHint),
            [](LevelControllerTest& t) { t.Find<PhysicHintController>("Level")->Completed.Raise(); },
            Join({{"W.ActivateWinResult"}, kWon, {"F.FailAvailable=0"}}), false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- starting levels

TEST_F(LevelControllerTest, AnUncachedStartWaitsForItsTemplateThenInitialisesAndAnnounces) {
  Begin({Level({Element("Tutor", "FakeAction"), Element("E1", "FakeErasable"), Element("E2", "FakeErasable"),
                R"({"name": "Water", "active": false, "components": [{"type": "FluidComponent"}]})"},
               R"({"type": "TutorialHandler", "HasTutorialActions": ["@Tutor:FakeAction"]})")});
  EXPECT_FALSE(controller->HasLevelOnScene());
  EXPECT_FALSE(controller->IsLevelPlaying());
  // Nothing may reach elements or listeners before the template is there.
  EXPECT_TRUE(calls.empty());

  rt.RunFrame();
  // Shown level 1 is a tutorial: its actions run before the erasables are set up.
  EXPECT_EQ(calls, (Names{"Tutor.Notify", "E1.Init", "E2.Init", "E1.SetEraseMaterial", "E2.SetEraseMaterial",
                          "hub:Task Erase it", "hub:Started playing=0"}));
  EXPECT_TRUE(controller->HasLevelOnScene());
  EXPECT_TRUE(controller->IsLevelPlaying());
  // The template has no PhysicHintController, which is what the physics levels in these tests have
  // on their root.
  EXPECT_FALSE(controller->IsPhysicLevel());
  auto* e1 = Find<FakeErasable>("E1");
  ASSERT_NE(e1, nullptr);
  // Same shared material, not a copy, handed on by the controller.
  EXPECT_EQ(e1->eraseMat, erasingRender->targetErasableImageMat);
  EXPECT_EQ(e1->camera.get(), camera);
  // The level on the scene carries the GUID it was loaded from, which lets later tests tell
  // identical looking levels apart.
  EXPECT_EQ(Find<LevelData>("Level")->LevelAssetGUID(), Guid(0));
  // An inactive water body still switches the water on.
  EXPECT_TRUE(fluidRenderer->fluidCam->enabled());
}

TEST_F(LevelControllerTest, AGrantedHintRestartsTheCachedLevelInsideTheRequestAndActivatesItThere) {
  Play({Level({Element("Pre", "FakeAction"), Element("Post", "FakeAction"), Element("E1", "FakeErasable"),
               Element("E2", "FakeErasable")},
              R"({"type": "PhysicHintController", "resultsWhenPreActivated": ["@Pre:FakeAction"],
                  "resultsWhenActivated": ["@Post:FakeAction"]})")});
  ASSERT_TRUE(controller->IsPhysicLevel());

  // Subscribed after the controller: it sees the restart request once the controller is done with it.
  hub.OnRestartCalled.Subscribe([this] {
    // With levels=2 it shows that the left copy still exists, inactive, when the request returns,
    // and with playing=1 that the new one is already running.
    Note("restart handled, playing=" + std::to_string(Playing()) +
         " levels=" + std::to_string(LevelsOnScene()));
  });

  // In the list below the hint is applied between the task text and the start: first the
  // pre-actions, then default materials, then each erasable's ActivateHint, then the post-actions.
  GrantHint();
  // The hint service's start handler comes before the listeners', as at start-up.
  EXPECT_EQ(calls, (Names{"hub:Reset", "hub:Restart", "ui:FailImagePos 0,0", "E1.Init", "E2.Init",
                          "E1.SetEraseMaterial", "E2.SetEraseMaterial", "hub:Task Erase it", "Pre.Notify",
                          "E1.SetDefaultMaterial", "E2.SetDefaultMaterial", "E1.ActivateHint",
                          "E2.ActivateHint", "Post.Notify", "hub:Started playing=0", "hub:PhysicStarted",
                          "restart handled, playing=1 levels=2"}));
  EXPECT_TRUE(controller->IsLevelPlaying());
  EXPECT_TRUE(controller->IsPhysicLevel());
  // The left copy, switched off inside the request, is gone at the end of that frame.
  EXPECT_EQ(LevelsOnScene(), 1);
}

TEST_F(LevelControllerTest, NextLevelEndsThePhysicsLevelReleasesItAndStartsThePreloadedLevelAtOnce) {
  Play({Level({Element("W", "FakeWinnable", R"("completed": true)"), Element("Water", "FluidComponent")},
              R"({"type": "PhysicHintController"}, {"type": "PhysicsOverrides", "GeneralPhysicSpeed": 2},
                 {"type": "OverrideFailImagePos", "canvasPos": [5, 6]})"),
        Level({Element("W", "FakeWinnable")})});
  // A physics speed of 2 halves the usual step of 1/60 second.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 120.0f);
  EXPECT_TRUE(fluidRenderer->fluidCam->enabled());

  // Opens a stroke, so that there is one for the win to end.
  drawing->Move({0, 0}, true);
  ASSERT_TRUE(drawing->IsErasingNow());

  Check();
  // The win parks the eraser and ends its stroke.
  EXPECT_FALSE(drawing->IsErasingNow());
  // Without this frame the next level would still be loading, and the call below could not start
  // it at once.
  rt.RunFrame();  // the preload completes
  calls.clear();
  hub.NextLevelCalled();

  EXPECT_EQ(calls, (Names{"hub:Reset", "hub:NextLevel", "hub:Task Erase it", "hub:Started playing=0"}));
  EXPECT_TRUE(controller->IsLevelPlaying());
  EXPECT_FALSE(controller->IsPhysicLevel());
  // The step is global to the engine, so a level that changed it must have it put back when left;
  // the same goes for the water camera checked next.
  EXPECT_FLOAT_EQ(engine::Time::fixedDeltaTime(), 1.0f / 60.0f);
  EXPECT_FALSE(fluidRenderer->fluidCam->enabled());
  // The template of the level left behind is released as part of moving on, not at the end of the
  // frame.
  EXPECT_EQ(Held(Guid(0)), 0);
  EXPECT_EQ(Find<LevelData>("Level")->LevelAssetGUID(), Guid(1));
  // The old objects are only gone once a frame has run; until then LevelsOnScene would count them.
  rt.RunFrame();
  EXPECT_EQ(LevelsOnScene(), 1);
}

TEST_F(LevelControllerTest, PhysicsLevelSendsItsLosePicturePositionBeforeItsStart) {
  Begin({Level(
      {}, R"({"type": "PhysicHintController"}, {"type": "OverrideFailImagePos", "canvasPos": [5, 6]})")});
  // The load completes here. The position is sent ahead of the start entries, so it is known
  // before anyone hears that the level runs.
  rt.RunFrame();
  EXPECT_EQ(calls, (Names{"ui:FailImagePos 5,6", "hub:Task Erase it", "hub:Started playing=0",
                          "hub:PhysicStarted"}));
}

TEST_F(LevelControllerTest, TheSameLevelAtTheNextPositionLoadsAgainAndARestartMeanwhileIsIgnored) {
  // Positions 0 and 1 both play level 0: leaving it releases the template fetched for position 1.
  Play({Level({Element("W", "FakeWinnable", R"("completed": true)")}), Level({})}, "0 0 1");
  // Wins position 0 and moves the index to 1, which by the order "0 0 1" is level 0 again.
  Check();
  rt.RunFrame();
  hub.NextLevelCalled();
  // The template had to be loaded anew, so there is a gap with no level until the next frame.
  EXPECT_FALSE(controller->HasLevelOnScene());

  engine::LogCapture log;
  hub.RestartCalled(true);
  EXPECT_TRUE(log.Contains("Restart ignored", engine::LogLevel::Warning));
  // A restart after a win normally takes progress back to 0 and 1; ignored during the load, it
  // must leave the values the win produced.
  EXPECT_EQ(progress.LevelIndex(), 1);
  EXPECT_EQ(progress.LevelShowNumber(), 2);

  rt.RunFrame();
  EXPECT_TRUE(controller->IsLevelPlaying());
  EXPECT_EQ(LevelsOnScene(), 1);
  EXPECT_EQ(progress.LevelIndex(), 1);
}

TEST_F(LevelControllerTest, AWinAtTheLargestCountsHoldsThemThereInsteadOfWrapping) {
  constexpr int kMax = std::numeric_limits<int>::max();
  prefs.SetInt(Infrastructure::ProgressService::LevelShowNumKey, kMax);
  prefs.SetInt(Infrastructure::ProgressService::LapKey, kMax);
  // Index 1 is the last of the two positions, so the one win below raises both the show number and
  // the lap count.
  prefs.SetInt(Infrastructure::ProgressService::LevelIndexKey, 1);
  // Winning the last of two positions ends a lap as well.
  Play({Level({Element("W", "FakeWinnable", R"("completed": true)")}),
        Level({Element("W", "FakeWinnable", R"("completed": true)")})});
  Check();
  // Adding one to the largest int would overflow, so the counter has to stay where it is.
  EXPECT_EQ(progress.LevelShowNumber(), kMax);
  EXPECT_EQ(progress.Lap(), kMax);
}

TEST_F(LevelControllerTest, RequestsWhileTheFirstLevelLoadsAreIgnoredAndLogged) {
  Begin({Level({Element("E", "FakeErasable")}), Level({})});
  engine::LogCapture log;
  hub.RestartCalled(true);
  // Calls the next-level step directly instead of NextLevelCalled, which other tests use.
  hub.NextLevelActions();
  EXPECT_TRUE(log.Contains("Restart ignored", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("Next level ignored", engine::LogLevel::Warning));

  rt.RunFrame();
  // Counts one kind of entry instead of comparing the whole list, so whatever the ignored requests
  // raise does not matter; the level must start exactly once.
  EXPECT_EQ(std::count(calls.begin(), calls.end(), "hub:Started playing=0"), 1);
  EXPECT_EQ(calls.back(), "hub:Started playing=0");
  EXPECT_TRUE(controller->IsLevelPlaying());
  EXPECT_EQ(LevelsOnScene(), 1);
  // Neither ignored request may move the player on.
  EXPECT_EQ(progress.LevelIndex(), 0);
}

TEST_F(LevelControllerTest, UnloadingAllLevelsReleasesTheLevelOnSceneAndThePreloadedOne) {
  Play({Level({}), Level({})});
  // The level has no winnables, so this first check wins it and starts loading the next one.
  Check();
  rt.RunFrame();
  ASSERT_EQ(Held(Guid(1)), 2);  // preloaded and fetched
  hub.UnloadAllLevels();
  EXPECT_EQ(Held(Guid(0)), 0);
  EXPECT_EQ(Held(Guid(1)), 0);
  hub.NextLevelCalled();
  // With every template released the next level cannot start from the cache, so it goes through a
  // load like the very first one.
  EXPECT_FALSE(controller->HasLevelOnScene());
  rt.RunFrame();
  EXPECT_TRUE(controller->IsLevelPlaying());
}

struct BrokenLevelCase {
  const char* name;
  const char* content;  // null: the file is missing
  // Text the error must contain besides the GUID and path, naming the actual cause.
  const char* expected;
};

void PrintTo(const BrokenLevelCase& c, std::ostream* os) { *os << c.name; }

class LevelControllerBrokenLevel : public LevelControllerTest,
                                   public testing::WithParamInterface<BrokenLevelCase> {};

TEST_P(LevelControllerBrokenLevel, IsLoggedWithItsGuidAndPathAndTheGameStaysLoading) {
  const BrokenLevelCase& c = GetParam();
  // Set up before Begin, so that an error logged at any point of the load is caught.
  engine::LogCapture log;
  Begin({c.content ? c.content : "{}"});
  // Begin always writes a file, so it is removed again here. This relies on the load not reading
  // it before the frames below.
  if (!c.content) std::filesystem::remove(dir / LevelPath(0));
  // More frames than a good level needs, to show that the controller does not start late either.
  rt.RunFrames(3);

  const auto line = std::find_if(log.Entries().begin(), log.Entries().end(), [](const engine::LogEntry& e) {
    return e.level == engine::LogLevel::Error && e.text.find("Level " + Guid(0)) != std::string::npos;
  });
  // Has to be fatal, because the next lines read through the iterator.
  ASSERT_NE(line, log.Entries().end());
  EXPECT_NE(line->text.find(LevelPath(0)), std::string::npos) << line->text;
  EXPECT_NE(line->text.find(c.expected), std::string::npos) << line->text;
  EXPECT_FALSE(controller->HasLevelOnScene());
  EXPECT_FALSE(controller->IsLevelPlaying());
  EXPECT_EQ(LevelsOnScene(), 0);
  // Catches what the count above cannot see: a root built from a template without LevelData would
  // not be counted, but would still be found by name.
  EXPECT_EQ(rt.scene().Find("Level"), nullptr);

  // After a failed load the controller still treats requests as it does while loading.
  hub.RestartCalled(true);
  EXPECT_TRUE(log.Contains("Restart ignored", engine::LogLevel::Warning));
}

INSTANTIATE_TEST_SUITE_P(
    Level, LevelControllerBrokenLevel,
    testing::Values(BrokenLevelCase{"UnknownComponent",
                                    R"({"name": "Level", "components": [{"type": "Nope"}]})", "Nope"},
                    BrokenLevelCase{"MissingFile", nullptr, "not found"},
                    BrokenLevelCase{"NoLevelData", R"({"name": "Level"})", "no LevelData"}),
    [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the stroke

TEST_F(LevelControllerTest, ABlockAreaHitDuringAnErasePassBlocksTheErasablesAfterItUnlessAHintIsActive) {
  Play({Level({Element("E1", "FakeErasable"), Element("B", "FakeBlock", R"("activateOnErase": true)"),
               Element("E2", "FakeErasable")})});
  // The block activates during its own turn, so E1 and B are erased unblocked and only E2 after
  // them is blocked: the state is looked up for each element, not once per pass.
  controller->Erase(*drawing, TouchPhase::Moved);
  // The block is still activated from the pass before, so this time even E1, which comes first, is
  // blocked.
  controller->Erase(*drawing, TouchPhase::Ended);
  controller->ResetAttempt();
  EXPECT_EQ(calls, (Names{"E1.Erase(1)", "B.Erase(1)", "E2.Erase(1,blocked)", "E1.Erase(3,blocked)",
                          "B.Erase(3,blocked)", "E2.Erase(3,blocked)", "E1.ResetAttempt", "B.ResetAttempt",
                          "E2.ResetAttempt"}));

  // Brings in a fresh copy whose block is not activated but will activate again on the first
  // stroke.
  GrantHint();
  calls.clear();
  controller->Erase(*drawing, TouchPhase::Moved);
  // The second pass runs with the block already activated; that it is still unblocked shows the
  // hint lifting the block, not merely delaying it.
  controller->Erase(*drawing, TouchPhase::Moved);
  EXPECT_EQ(calls,
            (Names{"E1.Erase(1)", "B.Erase(1)", "E2.Erase(1)", "E1.Erase(1)", "B.Erase(1)", "E2.Erase(1)"}));
}

}  // namespace
