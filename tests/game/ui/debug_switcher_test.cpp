/*
 * Drives a debug menu that picks a level with a slider or two step buttons, and checks the stored
 * progress and the events that load the level. Make subscribes to the hub, builds the scene and
 * runs a frame; the subscribers append to one log, so a test can compare the order of unload,
 * reset and next level. With the menu open, a slider change rewrites the progress at once, but
 * loading waits until the finger is lifted. A step does both together. Starting progress is set
 * before Make, so that the first frame already sees it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/ui/debug_ui_controller.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/panel_world.h"

namespace {

using rubout_test::Box;

// The slider spans x 100..900 at y 1000..1100, inside the menu or beside it; the step buttons sit
// in the menu, below it.
std::string Switcher(bool wholeNumbers, bool sliderInMenu) {
  using rubout_test::kFill;
  // Both the slider's own controller and the debug controller refer to the slider by this path, so
  // it must match the place where the slider is inserted further down.
  const std::string sliderPath = sliderInMenu ? "Debug/Menu/Slider" : "Debug/Slider";
  const std::string slider =
      R"({"name": "Slider", "components": [)" + Box(100, 1000, 800, 100) +
      R"(, {"type": "Image"}, {"type": "Slider", "wholeNumbers": )" + (wholeNumbers ? "true" : "false") +
      R"(}, {"type": "SliderController", "slider": "@)" + sliderPath + R"(:Slider"}]})";
  const std::string menuParts = R"({"name": "Label", "components": [)" + Box(100, 1200, 200, 100) +
                                R"(, {"type": "Text", "text": "?"}]},
      {"name": "Left", "components": [)" +
                                Box(100, 500, 200, 100) + R"(, {"type": "Image"}, {"type": "Button"}]},
      {"name": "Right", "components": [)" +
                                Box(700, 500, 200, 100) + R"(, {"type": "Image"}, {"type": "Button"}]})";
  // The slider goes either into the menu's children or next to the menu. Beside it, the slider
  // stays usable while the menu is inactive, which is what the closed-menu drag test needs.
  return rubout_test::CanvasWith(R"({"name": "Debug", "components": [)" + std::string(kFill) + R"(,
      {"type": "CanvasGroup"},
      {"type": "DebugUiController", "sliderController": "@)" +
                                 sliderPath + R"(:SliderController",
       "levelNumInSlider": "@Debug/Menu/Label:Text", "leftButton": "@Debug/Menu/Left:Button",
       "rightButton": "@Debug/Menu/Right:Button", "debugMenu": "@Debug/Menu"}],
    "children": [{"name": "Menu", "components": [)" +
                                 kFill + R"(], "children": [)" + menuParts +
                                 (sliderInMenu ? ", " + slider : "") + "]}" +
                                 (sliderInMenu ? "" : ", " + slider) + "]}");
}

// With 50 levels the index runs from 0 to 49 and the slider from 1 to 50.
constexpr int kLevels = 50;

// The index counts from 0 and the shown number from 1, so index 19 goes with shown 20. After a
// full pass the shown number may run on past the level count: index 24 in lap 1 is shown as 50 +
// 25 = 75.
struct Progress {
  int index, shown, lap;
  bool operator==(const Progress&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the same namespace as the type.
void PrintTo(const Progress& p, std::ostream* os) {
  *os << "{index " << p.index << ", shown " << p.shown << ", lap " << p.lap << "}";
}

class DebugSwitcherTest : public testing::Test {
 protected:
  // The subscriptions come before the scene is built, so an event raised during setup would be
  // logged too, and a test that expects an empty log covers the setup as well.
  void Make(bool wholeNumbers = true, bool sliderInMenu = true) {
    world.ad.progress.SetLevelsCount(kLevels);
    world.hub().OnAllLevelsUnloaded += [this] { seen.push_back("unload"); };
    world.hub().OnResetDataBetweenLevels.Subscribe([this] { seen.push_back("reset"); });
    // Notes the index at the moment of the event, which proves that the progress had been
    // rewritten before the next level was asked for.
    world.hub().OnNextLevelCalled.Subscribe(
        [this] { seen.push_back("next at " + std::to_string(world.ad.progress.LevelIndex())); });
    engine::GameObject* root = world.Make(Switcher(wholeNumbers, sliderInMenu));
    ASSERT_TRUE(root);
    menu = root->Find("Debug/Menu");
    slider = root->Find(sliderInMenu ? "Debug/Menu/Slider" : "Debug/Slider")->GetComponent<engine::Slider>();
    label = root->Find("Debug/Menu/Label")->GetComponent<engine::Text>();
    left = root->Find("Debug/Menu/Left")->GetComponent<engine::Button>();
    right = root->Find("Debug/Menu/Right")->GetComponent<engine::Button>();
    world.rt().RunFrame();  // the switcher wires itself on its first frame
  }
  // Opens or closes the menu through the debug event, with no pointer involved, so it works in
  // either state.
  void ToggleMenu() { world.debug.OnDebugClicked.Invoke(); }
  Progress Stored() const {
    auto& p = world.ad.progress;
    return {p.LevelIndex(), p.LevelShowNumber(), p.Lap()};
  }
  // The screen x of a slider value on the 1..50 range.
  static float SliderX(float value) { return 100 + (value - 1) / (kLevels - 1) * 800; }

  rubout_test::PanelWorld world;
  rubout_test::ScriptedPointer pointer{world.rt()};
  engine::GameObject* menu = nullptr;
  engine::Slider* slider = nullptr;
  engine::Text* label = nullptr;
  engine::Button* left = nullptr;
  engine::Button* right = nullptr;
  std::vector<std::string> seen;
};

TEST_F(DebugSwitcherTest, TheMenuStartsClosedAndTheSliderFollowsTheShownNumber) {
  world.ad.progress.SetLevelShowNumber(12);
  world.ad.progress.SetLevelIndex(11);
  Make();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_EQ(slider->minValue(), 1);
  EXPECT_EQ(slider->maxValue(), kLevels);
  EXPECT_EQ(slider->value(), 12);
  EXPECT_EQ(label->text(), "12");

  // Every level start refreshes it.
  world.ad.progress.SetLevelShowNumber(13);
  // The stored number changed without any notice to the menu; this event is what makes the slider
  // and the label read it again.
  world.hub().OnLevelStarted.Raise();
  EXPECT_EQ(slider->value(), 13);
  EXPECT_EQ(label->text(), "13");
  // Beyond the level count the slider stops at its end while the label tells the truth.
  world.ad.progress.SetLevelShowNumber(75);
  world.hub().OnLevelStarted.Raise();
  EXPECT_EQ(slider->value(), kLevels);
  EXPECT_EQ(label->text(), "75");
  EXPECT_EQ(Stored().shown, 75);  // the menu is closed: nothing rewritten
  EXPECT_TRUE(seen.empty());
}

// The press alone already moves the slider: touching the spot for 20 stores index 19, shown 20.
// The lap set to 2 beforehand drops to 0, because a slider change rewrites all three values.
TEST_F(DebugSwitcherTest, DraggingTheSliderRewritesTheProgressAndLettingGoLoadsThatLevel) {
  world.ad.progress.SetLevelShowNumber(3);
  world.ad.progress.SetLevelIndex(2);
  world.ad.progress.SetLap(2);
  Make();
  ToggleMenu();
  ASSERT_TRUE(menu->activeSelf());

  pointer.Down({SliderX(20), 1050});
  EXPECT_EQ(Stored(), (Progress{19, 20, 0}));
  EXPECT_EQ(label->text(), "20");
  pointer.Move({SliderX(7), 1050});
  EXPECT_EQ(Stored(), (Progress{6, 7, 0}));
  EXPECT_EQ(label->text(), "7");
  EXPECT_TRUE(seen.empty());  // nothing loads while the finger is down
  pointer.Up({SliderX(7), 1050});
  // The log holds one load, for index 6 (shown 7), although the drag passed through 20 first.
  EXPECT_EQ(seen, (std::vector<std::string>{"unload", "reset", "next at 6"}));
  EXPECT_EQ(Stored(), (Progress{6, 7, 0}));  // the next-level path does not advance progress
}

// The value is cut, not rounded: 7.9 gives shown 7 and index 6, and 49.99 gives 49 even though it
// is nearly the last level. Setting the value directly is enough to rewrite the progress; no
// pointer is needed.
TEST_F(DebugSwitcherTest, AFractionalSliderValueIsCutToTheWholeLevelBelow) {
  Make(/*wholeNumbers=*/false);
  ToggleMenu();
  struct Case {
    float value;
    int shown;
  };
  for (const Case& c : {Case{7.9f, 7}, Case{1.2f, 1}, Case{49.99f, 49}, Case{50, 50}}) {
    SCOPED_TRACE(c.value);
    slider->SetValue(c.value);
    EXPECT_EQ(Stored(), (Progress{c.shown - 1, c.shown, 0}));
    EXPECT_EQ(label->text(), std::to_string(c.shown));
  }
}

// The slider itself moves to 30, but the stored progress keeps index 8, shown 9 and lap 1. The
// release therefore loads index 8, the level that was current before the drag.
TEST_F(DebugSwitcherTest, WithTheMenuClosedTheSliderWritesNothingButLettingGoStillLoads) {
  world.ad.progress.SetLevelShowNumber(9);
  world.ad.progress.SetLevelIndex(8);
  world.ad.progress.SetLap(1);
  Make(/*wholeNumbers=*/true, /*sliderInMenu=*/false);
  pointer.Down({SliderX(30), 1050});
  EXPECT_EQ(slider->value(), 30);
  EXPECT_EQ(Stored(), (Progress{8, 9, 1}));
  pointer.Up({SliderX(30), 1050});
  EXPECT_EQ(seen, (std::vector<std::string>{"unload", "reset", "next at 8"}));
}

// The name also becomes the suffix of the generated test's name, so it must be unique and hold
// just letters, digits and underscores.
struct StepCase {
  const char* name;
  Progress start;
  bool forward;
  bool menuOpen;
  Progress after;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

class DebugStepTest : public DebugSwitcherTest, public testing::WithParamInterface<StepCase> {};

TEST_P(DebugStepTest, AStepMovesOnePositionAndLoadsAtOnce) {
  const StepCase& c = GetParam();
  world.ad.progress.SetLevelIndex(c.start.index);
  world.ad.progress.SetLevelShowNumber(c.start.shown);
  world.ad.progress.SetLap(c.start.lap);
  Make();
  if (c.menuOpen) ToggleMenu();
  // The buttons sit inside the menu, so a closed menu is stepped through the button itself.
  if (c.menuOpen) {
    // These are the centres of the two step buttons: Right covers x 700..900 and Left x 100..300,
    // both at y 500..600.
    pointer.Tap(c.forward ? engine::Vec2{800, 550} : engine::Vec2{200, 550});
  } else {
    (c.forward ? right : left)->onClick.Raise();
  }
  EXPECT_EQ(Stored(), c.after);
  // The slider can't go past its maximum, so a shown number above 50 would have to be compared
  // with 50.
  EXPECT_EQ(slider->value(), std::min(c.after.shown, kLevels));
  // A step at either end changes nothing in the progress but still loads: going back from index 0
  // is expected to log "next at 0".
  EXPECT_EQ(seen, (std::vector<std::string>{"unload", "reset", "next at " + std::to_string(c.after.index)}));
}

// In the lap cases the step goes from index 24 to 25 and the shown number is index + 1, so 75
// becomes 26 and not 76. With the menu closed lap 1 survives; with it open the lap ends at 0, the
// same result as a slider drag.
INSTANTIATE_TEST_SUITE_P(
    Steps, DebugStepTest,
    testing::Values(StepCase{"back_from_the_middle", {10, 11, 0}, false, false, {9, 10, 0}},
                    StepCase{"forward_from_the_middle", {10, 11, 0}, true, false, {11, 12, 0}},
                    StepCase{"back_from_the_first_stays", {0, 1, 0}, false, false, {0, 1, 0}},
                    StepCase{"forward_from_the_last_stays", {49, 50, 0}, true, false, {49, 50, 0}},
                    // After a lap the show number returns to the first pass's numbering.
                    StepCase{"after_a_lap_closed_keeps_the_lap", {24, 75, 1}, true, false, {25, 26, 1}},
                    StepCase{"after_a_lap_open_resets_the_lap", {24, 75, 1}, true, true, {25, 26, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

// No banner is showing at the start, yet opening the menu still sends one hide request. Closing it
// then shows a banner without regard to the earlier state.
TEST_F(DebugSwitcherTest, OpeningTheMenuHidesTheBannerAndClosingItShowsIt) {
  Make();
  EXPECT_FALSE(world.ad.sdk->IsBannerShowing());
  ToggleMenu();
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_EQ(world.ad.sdk.Count("hide_banner"), 1);
  ToggleMenu();
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(world.ad.sdk->IsBannerShowing());  // whether or not one was showing before
  ToggleMenu();
  EXPECT_FALSE(world.ad.sdk->IsBannerShowing());
}

// The same start with 75 leaves the progress alone while the menu is closed. Here the slider is at
// 20 and stops at its end, 50; with the menu open that change is written back as index 49, shown
// 50, lap 0, so the label reads 50 and not 75.
TEST_F(DebugSwitcherTest, WithTheMenuOpenALevelStartBeyondTheLevelCountRewritesToTheLastLevel) {
  world.ad.progress.SetLevelShowNumber(20);
  world.ad.progress.SetLevelIndex(19);
  Make();
  ToggleMenu();
  world.ad.progress.SetLevelShowNumber(75);
  world.ad.progress.SetLap(2);
  world.hub().OnLevelStarted.Raise();
  EXPECT_EQ(Stored(), (Progress{49, 50, 0}));
  EXPECT_EQ(label->text(), "50");
}

}  // namespace
