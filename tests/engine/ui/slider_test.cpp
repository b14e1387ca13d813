/*
 * Checks a slider's value rules and its answer to a pointer. One slider is taken through a table
 * of steps, each starting from the value the last one left, and both the value and the events
 * raised are compared. The fixture then puts a slider on a canvas and drives it with scripted
 * pointer samples, one per frame.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/slider.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Slider;

// Order matters: moving or removing a step changes what the later ones start from. An empty event
// list means the step must raise nothing.
struct Step {
  const char* what;
  std::function<void(Slider&)> apply;
  float value;                // after the step
  std::vector<float> events;  // raised by the step
};

TEST(SliderTest, ChangeEventOnlyOnARealChangeClampingAndRoundingIncluded) {
  engine::Runtime rt;
  auto* slider = rt.scene().CreateGameObject("Slider")->AddComponent<Slider>();
  std::vector<float> events;
  slider->onValueChanged.Subscribe([&](float v) { events.push_back(v); });
  // In the last step, half of 1..20 is 1 + 0.5 * 19 = 10.5, which goes to the even 10.
  const Step steps[] = {
      {"max 50", [](Slider& s) { s.SetMaxValue(50); }, 0, {}},
      {"min 1 clamps 0 up", [](Slider& s) { s.SetMinValue(1); }, 1, {1}},
      {"whole numbers on an integer value", [](Slider& s) { s.SetWholeNumbers(true); }, 1, {}},
      {"7.9 rounds to 8", [](Slider& s) { s.SetValue(7.9f); }, 8, {8}},
      {"7.6 also 8: no change", [](Slider& s) { s.SetValue(7.6f); }, 8, {}},
      {"halves go to even", [](Slider& s) { s.SetValue(6.5f); }, 6, {6}},
      {"above the maximum", [](Slider& s) { s.SetValue(75); }, 50, {50}},
      {"the maximum again", [](Slider& s) { s.SetValue(50); }, 50, {}},
      {"new maximum clamps", [](Slider& s) { s.SetMaxValue(20); }, 20, {20}},
      {"below the minimum", [](Slider& s) { s.SetValue(-3); }, 1, {1}},
      {"not a number is ignored", [](Slider& s) { s.SetValue(NAN); }, 1, {}},
      {"without notify", [](Slider& s) { s.SetValueWithoutNotify(12); }, 12, {}},
      {"fractions allowed", [](Slider& s) { s.SetWholeNumbers(false); }, 12, {}},
      {"a fraction", [](Slider& s) { s.SetValue(2.5f); }, 2.5f, {2.5f}},
      {"whole numbers round it", [](Slider& s) { s.SetWholeNumbers(true); }, 2, {2}},
      {"normalised half of 1..20", [](Slider& s) { s.SetNormalizedValue(0.5f); }, 10, {10}},
  };
  for (const Step& step : steps) {
    events.clear();
    step.apply(*slider);
    EXPECT_FLOAT_EQ(slider->value(), step.value) << step.what;
    EXPECT_EQ(events, step.events) << step.what;
  }
}

// The track runs from x = 100 to 900 for values 1 to 50, so x = 500 gives 1 + 0.5 * 49 = 25.5.
class SliderDragTest : public testing::Test {
 protected:
  SliderDragTest() {
    rt.scene().CreateGameObject("EventSystem")->AddComponent<engine::EventSystem>();
    auto* canvas = rubout_test::MakeCanvas(rt, "Canvas");
    go = rubout_test::MakeImage(rt, "Slider", canvas, {100, 1000, 800, 50});
    slider = go->AddComponent<Slider>();
    slider->SetMaxValue(50);
    slider->SetMinValue(1);
    slider->SetWholeNumbers(true);
    handle = rt.scene().CreateGameObject("Handle", go)->AddComponent<engine::RectTransform>();
    handle->SetSizeDelta({20, 50});
    slider->SetHandleRect(handle);
    // Subscribed last, because raising the minimum to 1 changes the value from 0 and would
    // otherwise leave an event in the list.
    slider->onValueChanged.Subscribe([this](float v) { events.push_back(v); });
  }
  engine::Runtime rt;
  engine::GameObject* go;
  Slider* slider;
  engine::RectTransform* handle;
  std::vector<float> events;
};

TEST_F(SliderDragTest, PressAndDragSetTheValueAlongTheTrack) {
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down({500, 1020});  // halfway: 25.5, rounded to even
  EXPECT_FLOAT_EQ(slider->value(), 26);
  pointer.Move({504, 1020});  // no threshold for a slider: 25.99 -> 26, no change
  pointer.Move({900, 1020});
  pointer.Move({1000, 1500});  // past the end and off the slider: still dragging it
  pointer.Up({1000, 1500});
  // The press gives 26 and the drag to x = 900 gives 50; the other two moves leave the value as it
  // was and raise nothing.
  EXPECT_EQ(events, (std::vector<float>{26, 50}));
  // The handle is placed through its anchors, as a fraction of the track: 1 at the maximum, 0 at
  // the minimum.
  EXPECT_FLOAT_EQ(handle->anchorMin().x, 1);
  pointer.Down({100, 1020});
  EXPECT_FLOAT_EQ(slider->value(), 1);
  EXPECT_FLOAT_EQ(handle->anchorMax().x, 0);
}

TEST_F(SliderDragTest, NotInteractableIgnoresThePointer) {
  slider->SetInteractable(false);
  rubout_test::ScriptedPointer pointer(rt);
  pointer.Down({500, 1020});
  pointer.Move({900, 1020});
  pointer.Up({900, 1020});
  EXPECT_TRUE(events.empty());
  // Still the value that the fixture's minimum forced.
  EXPECT_FLOAT_EQ(slider->value(), 1);
}

}  // namespace
