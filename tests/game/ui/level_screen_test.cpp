/*
 * Builds single level-screen elements from small template texts and checks how they answer hub
 * events, frame by frame. Each test gets its own UiWorld; the loading and hold-area fixtures
 * extend that base with a recorded scene load and with a button canvas above the area. Tests raise
 * events on the hub, run a counted number of frames, then read label text, canvas group state or
 * the holding flag. Pointer input comes from a ScriptedPointer, except in one test that routes the
 * engine's own input into the event system and detaches that source at its end.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/ui/base_button.h"
#include "game/ui/block_ui.h"
#include "game/ui/hold_area_ui_controller.h"
#include "game/ui/loading_scene_ui.h"
#include "game/ui/right_corner_content.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/ui_world.h"

namespace {

using rubout_test::GroupState;
using rubout_test::StateOf;

// A full-screen rectangle.
const char* const kFullScreen =
    R"({"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})";

// `children` is pasted between the brackets unchanged, so it has to be a comma-separated run of
// JSON objects. The sorting order decides which canvas gets a press first: the hold area sits at
// -1 and the block window at 5.
std::string Canvas(int sortingOrder, const std::string& children) {
  return R"({"name": "Canvas", "components": [{"type": "RectTransform"},
      {"type": "Canvas", "sortingOrder": )" +
         std::to_string(sortingOrder) + R"(}, {"type": "EventSystem"}], "children": [)" + children + "]}";
}

class LevelScreenTest : public testing::Test {
 protected:
  rubout_test::UiWorld world;
};

TEST_F(LevelScreenTest, TheLevelLabelShowsASpaceAndTheShownNumberAtEachLevelStart) {
  // "@Level:Text" refers to the Text component of the object named Level, so here the element
  // writes to a label on its own object.
  engine::GameObject* root = world.Make(Canvas(0, R"({"name": "Level", "components": [
      {"type": "RectTransform"}, {"type": "Text", "text": "Level"},
      {"type": "LevelNumText", "_levelNumText": "@Level:Text"}]})"));
  ASSERT_TRUE(root);
  auto* label = root->Find("Level")->GetComponent<engine::Text>();
  world.ad.progress.SetLevelShowNumber(5);
  EXPECT_EQ(label->text(), "Level");  // the template's text until a level starts
  struct Case {
    int shown;
    const char* text;
  };
  // One label goes through all three starts, so the text has to be replaced and not appended:
  // after 1 and then 12 it reads " 12", not " 1 12".
  for (const Case& c : {Case{1, " 1"}, Case{12, " 12"}, Case{100, " 100"}}) {
    world.ad.progress.SetLevelShowNumber(c.shown);
    world.hub().OnLevelStarted.Raise();
    EXPECT_EQ(label->text(), c.text);
  }
}

TEST_F(LevelScreenTest, TheTaskLabelShowsTheTaskTextAsItIs) {
  engine::GameObject* root = world.Make(Canvas(0, R"({"name": "Task", "components": [
      {"type": "RectTransform"}, {"type": "Text", "text": "template"},
      {"type": "LevelTaskText", "_levelTaskText": "@Task:Text"}]})"));
  ASSERT_TRUE(root);
  auto* label = root->Find("Task")->GetComponent<engine::Text>();
  // The trailing spaces of the first task have to survive, since the label may not trim or
  // reformat what it is sent.
  for (const char* task : {"Erase the lid  ", "", "Help the cat!"}) {
    world.hub().LevelTaskUpdated(task);
    EXPECT_EQ(label->text(), task);
  }
}

// Replaces the game scene with a builder that records each requested name and leaves one marker
// object, so tests can see both how often a load ran and that the new scene is in place.
class LoadingScreenTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    world.WriteFile("catalog.json", R"({"guids": {}, "addresses": {}})");
    world.rt().SetSceneBuilder([this](const std::string& name, engine::Scene& scene) {
      builds.push_back(name);
      scene.CreateGameObject("GameSceneObject");
      return true;
    });
  }
  LoadingSceneUI* Make(float hideDuration) {
    engine::GameObject* root = world.Make(R"({"name": "Loading", "components": [
        {"type": "RectTransform"}, {"type": "Canvas", "sortingOrder": 100}, {"type": "CanvasGroup"},
        {"type": "LoadingSceneUI", "hideDuration": )" +
                                          std::to_string(hideDuration) + "}]}");
    // Null when the template did not load; callers assert on it before use.
    return root ? root->GetComponent<LoadingSceneUI>() : nullptr;
  }
  // The level controller raises the level start from inside a frame.
  void StartLevelInNextFrame() {
    world.rt().PostNextFrame([this] { world.hub().OnLevelStarted.Raise(); });
    world.rt().RunFrame();
  }

  std::vector<std::string> builds;
};

TEST_F(LoadingScreenTest, ItLoadsTheGameSceneOnceAndStaysOverItUntilTheFirstLevelStarts) {
  LoadingSceneUI* loading = Make(0);
  ASSERT_TRUE(loading);
  // The Ref turns false once the object is destroyed, which a raw pointer could not show. The
  // tests use it to tell a kept screen from a destroyed one.
  engine::Ref<engine::GameObject> screen(loading->gameObject());
  // Creating the screen does not start the load; its first frame does.
  EXPECT_FALSE(loading->loadStarted());
  world.rt().RunFrame();
  EXPECT_TRUE(loading->loadStarted());
  EXPECT_TRUE(builds.empty());  // a scene load completes at the next frame's continuation point
  // Far more frames than the load needs, so a second request would show up as a second entry in
  // `builds`.
  world.rt().RunFrames(20);
  EXPECT_EQ(builds, std::vector<std::string>{"Game"});
  ASSERT_TRUE(screen);  // kept across the scene load
  EXPECT_NE(world.rt().scene().Find("GameSceneObject"), nullptr);
  EXPECT_FLOAT_EQ(StateOf(screen.get()).alpha, 1);

  // hideDuration 0: gone at once, destroyed at the end of the frame of the level start.
  const int handlers = world.hub().OnLevelStarted.SubscriberCount();
  StartLevelInNextFrame();
  EXPECT_FALSE(screen);
  // Exactly one handler fewer: the screen has dropped its own subscription and left the others
  // alone.
  EXPECT_EQ(world.hub().OnLevelStarted.SubscriberCount(), handlers - 1);
  EXPECT_EQ(builds.size(), 1u);
}

TEST_F(LoadingScreenTest, ItFadesOutOverItsHideDurationAndIsDestroyedThen) {
  LoadingSceneUI* loading = Make(0.5f);
  ASSERT_TRUE(loading);
  engine::Ref<engine::GameObject> screen(loading->gameObject());
  // Enough for the load to start in the first frame and complete in the next, so the level start
  // below meets a finished load.
  world.rt().RunFrames(3);
  StartLevelInNextFrame();
  ASSERT_TRUE(screen);
  GroupState fading = StateOf(screen.get());
  EXPECT_LT(fading.alpha, 1);
  // Input is given up as soon as the fade begins, not when it ends.
  EXPECT_FALSE(fading.interactable);
  // A second level start finds it no longer listening.
  world.hub().OnLevelStarted.Raise();
  // Half a second is 30 frames at 60 a second. The frame of the level start plus these 28 make 29,
  // so the screen must still exist; two more make 31 and it must be gone.
  world.rt().RunFrames(28);
  ASSERT_TRUE(screen);
  world.rt().RunFrames(2);
  EXPECT_FALSE(screen);
}

// The hold area under a canvas of buttons, driven through the toolkit's event system.
class HoldAreaTest : public LevelScreenTest {
 protected:
  void SetUp() override {
    // The area's image is fully transparent and still has to catch presses. Its canvas order of -1
    // puts it below the buttons, so a press on a button never reaches it.
    engine::GameObject* area =
        world.Make(Canvas(-1, R"({"name": "HoldArea", "components": [)" + std::string(kFullScreen) + R"(,
        {"type": "Image", "color": [0, 0, 0, 0]}, {"type": "HoldAreaUIController"}]})"));
    ASSERT_TRUE(area);
    hold = area->Find("HoldArea")->GetComponent<HoldAreaUIController>();
    engine::GameObject* buttons = world.Make(R"({"name": "Buttons",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"name": "Button", "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [200, 100], "anchoredPosition": [100, 100]},
        {"type": "Image"}, {"type": "Button"}, {"type": "DefaultButton"}]}]})");
    ASSERT_TRUE(buttons);
    buttons->Find("Button")->GetComponent<BaseButton>()->OnClicked.Subscribe([this] { ++clicks; });
    world.rt().RunFrame();
  }

  HoldAreaUIController* hold = nullptr;
  int clicks = 0;
  // The button spans x 100 to 300 and y 100 to 200, so this is its centre. The other point lies
  // well outside it, where only the area is hit.
  const engine::Vec2 onButton{200, 150};
  const engine::Vec2 onArea{540, 1200};
};

TEST_F(HoldAreaTest, HoldingLastsFromADownOnTheAreaToTheNextUpWhereverItIs) {
  rubout_test::ScriptedPointer pointer(world.rt());
  pointer.Down(onArea);
  EXPECT_TRUE(hold->IsHoldingNow());
  pointer.Move(onButton);  // sliding over a button keeps holding
  EXPECT_TRUE(hold->IsHoldingNow());
  pointer.Up(onButton);
  EXPECT_FALSE(hold->IsHoldingNow());
  // The press began on the area, so letting go over the button is not a click on it.
  EXPECT_EQ(clicks, 0);

  pointer.Down(onButton);  // a press on a button above the area does not hold
  EXPECT_FALSE(hold->IsHoldingNow());
  // Entering the area with the pointer already down does not start a hold; only a down that lands
  // on the area does.
  pointer.Move(onArea);
  EXPECT_FALSE(hold->IsHoldingNow());
  pointer.Up(onArea);
  EXPECT_FALSE(hold->IsHoldingNow());
}

// The real pointer: a release outside the window, or the window losing focus, lets go.
TEST_F(HoldAreaTest, APointerReleasedOutsideTheWindowOrByFocusLossLetsGo) {
  // Input state is static, so it is cleared before and after the test to keep it apart from
  // others.
  engine::Input::Reset();
  std::function<void()> feed;
  // Each frame plays at most one scripted input. BeginFrame comes first so that the press or
  // release belongs to this frame, and `feed` is emptied afterwards so that the next frame sees
  // the pointer merely held.
  world.rt().inputPhase = [&] {
    engine::Input::BeginFrame();
    if (feed) feed();
    feed = nullptr;
  };
  world.rt().uiEventsPhase = [] { engine::EventSystem::RunPhase(); };
  // Hands the event system the engine's own pointer state, so a release takes the route it has in
  // play and not the shortcut of a ScriptedPointer.
  engine::EventSystem::SetPointerSource([] {
    return engine::PointerSample{engine::Input::PointerPosition(), engine::Input::PointerDown(),
                                 engine::Input::PointerHeld(), engine::Input::PointerUp()};
  });
  const std::function<void()> releases[] = {
      [] {
        // A negative x lies left of the window, so no element is under the pointer when it goes
        // up.
        engine::Input::Release({-40, 2600});
      },
      [] { engine::Input::ReleaseInPlace(); },
  };
  // Each round takes three frames: the press, a frame with no new input in which the hold has to
  // last, and the release. The hold must end in the release frame itself.
  for (const auto& release : releases) {
    feed = [&] { engine::Input::Press(onArea); };
    world.rt().RunFrame();
    ASSERT_TRUE(hold->IsHoldingNow());
    world.rt().RunFrame();
    EXPECT_TRUE(hold->IsHoldingNow());
    feed = release;
    world.rt().RunFrame();
    EXPECT_FALSE(hold->IsHoldingNow());
  }
  world.rt().uiEventsPhase = nullptr;
  // The pointer source is static too and would stay in place for later tests.
  engine::EventSystem::SetPointerSource(nullptr);
  engine::Input::Reset();
}

TEST_F(HoldAreaTest, AnAreaSwitchedOffWhileHeldLetsGo) {
  rubout_test::ScriptedPointer pointer(world.rt());
  pointer.Down(onArea);
  ASSERT_TRUE(hold->IsHoldingNow());
  // No pointer up is sent, so the area has to drop the hold by itself when it is switched off;
  // otherwise the flag would stay set.
  hold->gameObject()->SetActive(false);
  EXPECT_FALSE(hold->IsHoldingNow());
}

// Between a reset and the next level start the block window covers the hold area.
TEST_F(HoldAreaTest, TheBlockWindowCatchesPressesFromTheResetToTheNextLevelStart) {
  // Order 5 places the block window above the area at -1. It catches a press only while its group
  // blocks raycasts, which is what the checks below follow.
  engine::GameObject* block =
      world.Make(Canvas(5, R"({"name": "Block", "components": [)" + std::string(kFullScreen) + R"(,
      {"type": "Image", "color": [0, 0, 0, 0.2]}, {"type": "CanvasGroup", "alpha": 0.5},
      {"type": "BlockUI", "showDuration": 0.3, "hideDuration": 0.3}]})"));
  ASSERT_TRUE(block);
  engine::GameObject* window = block->Find("Block");
  rubout_test::ScriptedPointer pointer(world.rt());

  // The first level start comes without a reset: from the template's look to hidden.
  world.hub().OnLevelStarted.Raise();
  // The 0.3 second hide takes 18 frames at 60 a second, so 20 frames see it through.
  world.rt().RunFrames(20);
  EXPECT_FALSE(StateOf(window).blocksRaycasts);
  pointer.Down(onArea);
  EXPECT_TRUE(hold->IsHoldingNow());
  pointer.Up(onArea);

  world.hub().OnResetDataBetweenLevels.Raise();
  EXPECT_TRUE(StateOf(window).blocksRaycasts);  // from the show's first step
  pointer.Down(onArea);
  EXPECT_FALSE(hold->IsHoldingNow());
  pointer.Up(onArea);

  // The window has to step aside again after a full show and hide, not only after its first hide.
  world.hub().OnLevelStarted.Raise();
  world.rt().RunFrames(20);
  EXPECT_FALSE(StateOf(window).blocksRaycasts);
  pointer.Down(onArea);
  EXPECT_TRUE(hold->IsHoldingNow());
}

TEST_F(LevelScreenTest, TheRightCornerContentShowsOnlyDuringPhysicsLevels) {
  engine::GameObject* root = world.Make(Canvas(0, R"({"name": "Corner", "components": [
      {"type": "RectTransform"}, {"type": "CanvasGroup"},
      {"type": "RightCornerContent", "showDuration": 0.3, "hideDuration": 0.3}]})"));
  ASSERT_TRUE(root);
  engine::GameObject* corner = root->Find("Corner");
  struct Case {
    const char* what;
    bool physics;
    GroupState after;
  };
  // The rows share one element and run in order, so each starts from the state the row before
  // left. `after` lists alpha, interactable and blocksRaycasts.
  const Case cases[] = {
      {"a physics level: the show interrupts the fade-out", true, {1, true, true}},
      {"a second physics level: still shown", true, {1, true, true}},
      {"a plain level: hidden", false, {0, false, false}},
      {"a physics level again", true, {1, true, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The plain start comes first and begins the hide; the physics start follows within the same
    // frame and has to win over it. With the order reversed, the hide would have the last word.
    world.hub().OnLevelStarted.Raise();
    if (c.physics) world.hub().OnPhysicLevelStarted.Raise();
    // Longer than the 18 frames a 0.3 second fade takes, so the final values are compared and not
    // a point on the way.
    world.rt().RunFrames(30);
    GroupState s = StateOf(corner);
    EXPECT_FLOAT_EQ(s.alpha, c.after.alpha);
    EXPECT_EQ(s.interactable, c.after.interactable);
    EXPECT_EQ(s.blocksRaycasts, c.after.blocksRaycasts);
  }
}

// Made from a template without the container: each says what it lacks and stays inert.
TEST_F(LevelScreenTest, ElementsMadeWithoutTheirServicesSaySoAndStayInert) {
  const char* types[] = {"LevelNumText",    "LevelTaskText",      "BlockUI",       "RightCornerContent",
                         "NextLevelButton", "HintButton",         "RestartButton", "LooseUIWindow",
                         "ConnectionUI",    "WinEffectController"};
  for (const char* type : types) {
    SCOPED_TRACE(type);
    world.WriteFile(std::string("ui/bare_") + type + ".json",
                    R"({"name": "Bare", "components": [{"type": "RectTransform"}, {"type": ")" +
                        std::string(type) + R"("}]})");
    auto t = world.Load(std::string("ui/bare_") + type + ".json");
    ASSERT_TRUE(t);
    // Capturing starts after the load, so only messages from making the element are seen.
    engine::LogCapture log;
    // Instantiated straight from the template and not through a container, which is what leaves
    // the services out.
    engine::GameObject* bare = t->Instantiate();
    EXPECT_TRUE(log.Contains(std::string(type) + " on 'Bare' was made without its services",
                             engine::LogLevel::Error));
    // Nothing is asserted after these events: the element passes by getting through them without
    // its services.
    world.hub().OnResetDataBetweenLevels.Raise();
    world.hub().OnLevelStarted.Raise();
    world.hub().LevelFailed();
    world.hub().LevelWon();
    // Destroyed at once so that it does not receive the events raised for the next type.
    engine::DestroyImmediate(bare);
  }
}

}  // namespace
