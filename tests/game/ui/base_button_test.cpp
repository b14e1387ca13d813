/*
 * Presses buttons built from JSON scenes with a scripted pointer and checks what a press, a
 * release and a state change do to them. The fixture's Make builds the canvas, runs one frame and
 * subscribes to the click event; the subscriber counts clicks and notes whether the click sound
 * was already playing. Tests then drive the pointer and read scale, child objects, click count and
 * sound from that shared state. The last test uses its own scene, a window with two ways to close
 * it.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/ui/base_button.h"
#include "game/ui/base_window.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/ui_world.h"

namespace {

// A button at x 100..300, y 100..200 with a hold object and state objects, one of them in both lists.
std::string ButtonTemplate(const std::string& type, bool interactable) {
  // References such as "@Button/Hold" are paths that start below the canvas. Hold starts inactive,
  // so finding it active later means a press switched it on; the other three children start
  // active.
  return R"({"name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "EventSystem"}],
    "children": [{"name": "Button",
      "components": [
        {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
         "sizeDelta": [200, 100], "anchoredPosition": [100, 100]},
        {"type": "Image"}, {"type": "Button"},
        {"type": "CanvasGroup", "interactable": )" +
         std::string(interactable ? "true" : "false") + R"(},
        {"type": ")" +
         type + R"(",
         "onHoldButtonObjects": ["@Button/Hold"],
         "onStateObjects": ["@Button/On", "@Button/Both"],
         "offStateObjects": ["@Button/Off", "@Button/Both"]}],
      "children": [{"name": "Hold", "active": false}, {"name": "On"}, {"name": "Off"}, {"name": "Both"}]}]})";
}

class BaseButtonTest : public testing::Test {
 protected:
  // Returns null when the scene can't be built, because a function with a return value can't use
  // ASSERT; callers assert on the result instead. The button is looked up by its base type, so one
  // helper serves both DefaultButton and CloseSpace.
  BaseButton* Make(const std::string& type, bool interactable = true) {
    engine::GameObject* root = world.Make(ButtonTemplate(type, interactable));
    EXPECT_TRUE(root);
    if (!root) return nullptr;
    world.rt().RunFrame();
    buttonObject = root->Find("Button");
    auto* button = buttonObject->GetComponent<BaseButton>();
    button->OnClicked.Subscribe([this] {
      ++clicks;
      // Sampled inside the click callback, so true proves that the sound was started before the
      // event was raised, not merely at some point during the release.
      soundBeforeClick = world.ClickSource()->isPlaying();
    });
    return button;
  }
  float Scale() const { return buttonObject->transform().localScale().x; }
  bool HoldOn() const { return buttonObject->Find("Hold")->activeSelf(); }

  rubout_test::UiWorld world;
  // Built from world.rt(), so it has to stay declared after world: members are initialized in
  // declaration order.
  rubout_test::ScriptedPointer pointer{world.rt()};
  engine::GameObject* buttonObject = nullptr;
  int clicks = 0;
  bool soundBeforeClick = false;
};

TEST_F(BaseButtonTest, APressTakesThePressedLookAndAReleaseOverTheButtonClicks) {
  struct Case {
    const char* what;
    const char* type;
    bool interactable;
    engine::Vec2 releaseAt;
    float pressedScale;
    bool holdOnWhilePressed;
    int clicks;
    bool sound;
  };
  // The centre of the 100..300 by 100..200 rectangle; the other point lies beyond it on both axes.
  const engine::Vec2 inside{200, 150};
  const engine::Vec2 outside{600, 900};
  // The look and the click are separate: a button that isn't interactable still shrinks to 0.95
  // and shows its hold object but raises no click, while a close space clicks without a look or a
  // sound.
  const Case cases[] = {
      {"released over it", "DefaultButton", true, inside, 0.95f, true, 1, true},
      {"released elsewhere", "DefaultButton", true, outside, 0.95f, true, 0, false},
      {"not interactable, still catching input", "DefaultButton", false, inside, 0.95f, true, 0, false},
      {"a close space", "CloseSpace", true, inside, 1, false, 1, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // All cases run in one fixture, so the counter and the flag must be cleared or the click of
    // the first case would be counted in the second.
    clicks = 0;
    soundBeforeClick = false;
    BaseButton* button = Make(c.type, c.interactable);
    ASSERT_TRUE(button);
    pointer.Down(inside);
    EXPECT_FLOAT_EQ(Scale(), c.pressedScale);
    EXPECT_FLOAT_EQ(buttonObject->transform().localScale().z, c.pressedScale);
    EXPECT_EQ(HoldOn(), c.holdOnWhilePressed);
    pointer.Up(c.releaseAt);
    // The normal look has to return in every case, also when the finger is lifted at 600, 900,
    // away from the button.
    EXPECT_FLOAT_EQ(Scale(), 1);
    EXPECT_FALSE(HoldOn());
    EXPECT_EQ(clicks, c.clicks);
    EXPECT_EQ(soundBeforeClick, c.sound);
    EXPECT_EQ(world.ClickSource()->isPlaying(), c.sound);
    world.rt().RunFrames(12);  // the click sound runs out
    // Each case builds a new canvas at the same place, so the old one must go first or two buttons
    // would lie under the next press.
    engine::DestroyImmediate(buttonObject->root());
  }
}

// "Both" is in the two lists and shows the order in which they are applied. For true the on list
// activates it and the off list then deactivates it, so it ends inactive; for false the same order
// leaves it active. Swapping the two steps would flip both results.
TEST_F(BaseButtonTest, StateObjectsFollowTheStateAndTheOffListComesSecond) {
  BaseButton* button = Make("DefaultButton");
  ASSERT_TRUE(button);
  button->SetState(true);
  EXPECT_TRUE(buttonObject->Find("On")->activeSelf());
  EXPECT_FALSE(buttonObject->Find("Off")->activeSelf());
  EXPECT_FALSE(buttonObject->Find("Both")->activeSelf());
  button->SetState(false);
  EXPECT_FALSE(buttonObject->Find("On")->activeSelf());
  EXPECT_TRUE(buttonObject->Find("Off")->activeSelf());
  EXPECT_TRUE(buttonObject->Find("Both")->activeSelf());
}

// The sound is switched off after the button has been built, so the change has to reach a button
// that already exists.
TEST_F(BaseButtonTest, ASwitchedOffSoundPlaysNoClickButTheClickStillComes) {
  BaseButton* button = Make("DefaultButton");
  ASSERT_TRUE(button);
  world.settings.SetIsSoundOn(false);
  pointer.Tap({200, 150});
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(world.ClickSource()->isPlaying());
}

// Close is referenced as BaseButton though its component is a DefaultButton, so the reference has
// to resolve through the base type. The tap at 200, 150 falls inside Close's rectangle, and the
// one at 700, 1500 lies outside it, where just the full-size Space can take it.
TEST_F(BaseButtonTest, AWindowsCloseButtonsHideIt) {
  engine::GameObject* root = world.Make(R"({"name": "Canvas",
    "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "EventSystem"}],
    "children": [{"name": "Window",
      "components": [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                     {"type": "CanvasGroup"},
                     {"type": "DefaultWindow", "CloseButtons": ["@Window/Close:BaseButton", "@Window/Space:CloseSpace"]}],
      "children": [
        {"name": "Space", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "Image", "color": [0, 0, 0, 0.5]}, {"type": "Button"}, {"type": "CloseSpace"}]},
        {"name": "Close", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
           "sizeDelta": [200, 100], "anchoredPosition": [100, 100]},
          {"type": "Image"}, {"type": "Button"}, {"type": "DefaultButton"}]}]}]})");
  ASSERT_TRUE(root);
  world.rt().RunFrame();
  auto* window = root->Find("Window")->GetComponent<DefaultWindow>();
  for (engine::Vec2 at : {engine::Vec2{200, 150}, engine::Vec2{700, 1500}}) {
    // Shown again on each pass, since the tap of the pass before has hidden the window.
    window->Show();
    ASSERT_EQ(window->isShownNow, true);
    pointer.Tap(at);
    EXPECT_EQ(window->isShownNow, false) << at.x << "," << at.y;
  }
}

}  // namespace
