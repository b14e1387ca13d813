/*
 * Loads levels from JSON text and checks that components receive their fields, references and
 * layer masks, and that mistakes come back as errors saying where they are. SetUp names a layer
 * and registers the component types, since the text refers to both by name. Load then returns a
 * template and fills the list of errors; the first test instantiates the template and looks at the
 * objects, the second expects no template at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/anim_types.h"
#include "engine/anim/animation.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "game/elements/check_rigidbodies_num_puzzle.h"
#include "game/elements/check_static_puzzle_plus_puzzle.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/default_result.h"
#include "game/elements/element_components.h"
#include "game/elements/time_fail.h"

namespace {

class ElementTemplateTest : public testing::Test {
 protected:
  void SetUp() override {
    engine::Layers::SetName(4, "Water");
    engine::RegisterAnimationTypes();
    RegisterElementComponents();
  }
  // Layer names outlive the fixture, so without this a later test could still find layer 4 named
  // Water.
  void TearDown() override { engine::Layers::ResetNames(); }
  // "level.json" is a label that the error texts can begin with; the content comes from the json
  // argument. A failed load gives null and leaves its reasons in errors.
  std::shared_ptr<engine::Template> Load(const std::string& json, std::vector<std::string>& errors) {
    return engine::Template::FromText(json, "level.json", nullptr, errors);
  }
  engine::Runtime rt;
};

// Level designers wire elements together in templates by the fields' own names.
TEST_F(ElementTemplateTest, ElementsReadTheirEditorFieldsAndWiring) {
  std::vector<std::string> errors;
  // "@Lid" stands for an object and "@Door:Animation" for a component on one. Door names Lid and
  // Zone names Timer before either has been listed, so references forward in the text have to work
  // too.
  auto level = Load(R"({
    "name": "Level",
    "children": [
      {"name": "Door", "components": [
        {"type": "Animation"},
        {"type": "DefaultResult", "delay": 0.5, "_objectsToDisable": ["@Lid"], "_objectsToEnable": [null],
         "_animationSwitchData": [{"transitionSpeed": 0.5, "Animation": "@Door:Animation", "AnimationClips": []}]}]},
      {"name": "Lid"},
      {"name": "Sensor", "components": [{"type": "CollisionNotifier", "_overridenMassThreshold": 2}]},
      {"name": "Zone", "components": [
        {"type": "CheckRigidbodiesNumPuzzle", "rigidbodiesNumToWin": 2, "_holdTimeForWin": 1,
         "_delayBeforeLevelLosing": 3, "_overridenMassThreshold": 0.5,
         "_immediatelyWinCollision": "@Sensor:CollisionNotifier",
         "_positiveResult": ["@Door:DefaultResult"], "_negativeResult": ["@Timer:TimeFail"]}]},
      {"name": "Timer", "components": [{"type": "TimeFail", "timeBeforeLosing": 5, "isFatalFail": true}]},
      {"name": "Pair", "components": [{"type": "CheckStaticPuzzlePlusPuzzle", "LayerMasksToCheck": ["Default", "Water"]}]}
    ]})",
                    errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_NE(level, nullptr);
  engine::GameObject* root = level->Instantiate();
  auto* result = root->Find("Door")->GetComponent<DefaultResult>();
  EXPECT_FLOAT_EQ(result->delay, 0.5f);
  ASSERT_EQ(result->_objectsToDisable.size(), 1u);
  // The references have to lead to the objects of this instance, found here by name under its
  // root.
  EXPECT_EQ(result->_objectsToDisable[0].get(), root->Find("Lid"));
  ASSERT_EQ(result->_animationSwitchData.size(), 1u);
  EXPECT_EQ(result->_animationSwitchData[0].Animation.get(),
            root->Find("Door")->GetComponent<engine::Animation>());
  auto* zone = root->Find("Zone")->GetComponent<CheckRigidbodiesNumPuzzle>();
  EXPECT_EQ(zone->rigidbodiesNumToWin, 2);
  EXPECT_FLOAT_EQ(zone->_holdTimeForWin, 1);
  EXPECT_FLOAT_EQ(zone->_delayBeforeLevelLosing, 3);
  EXPECT_EQ(zone->_immediatelyWinCollision.get(), root->Find("Sensor")->GetComponent<CollisionNotifier>());
  ASSERT_EQ(zone->_positiveResult.size(), 1u);
  EXPECT_EQ(zone->_positiveResult[0].get(), result);
  EXPECT_TRUE(root->Find("Timer")->GetComponent<TimeFail>()->isFatalFail);
  // Default is layer 0 and Water layer 4, so the mask is 1 + 16 = 17.
  EXPECT_EQ(root->Find("Pair")->GetComponent<CheckStaticPuzzlePlusPuzzle>()->LayerMasksToCheck,
            (1u << 0) | (1u << 4));
}

TEST_F(ElementTemplateTest, MistakesAreLoadErrorsNamingObjectAndField) {
  struct Case {
    const char* json;
    const char* fragment;
  };
  // In turn: text where a number belongs, an unknown enum name inside an array element, a
  // reference the field does not take, and shares above and below the range 0 to 1. The last two
  // sit on different components, so both have to check the range.
  const Case cases[] = {
      {R"({"name": "L", "children": [{"name": "Z", "components": [{"type": "CheckRigidbodiesNumPuzzle", "rigidbodiesNumToWin": "two"}]}]})",
       "level.json: object 'L/Z', component 'CheckRigidbodiesNumPuzzle', field 'rigidbodiesNumToWin'"},
      {R"({"name": "L", "children": [{"name": "R", "components": [{"type": "ClassicResult", "_animatorSwitchData": [{"AnimationResult": "OnLevelLost"}]}]}]})",
       "field '_animatorSwitchData[0].AnimationResult': 'OnLevelLost' is not a AnimationResult"},
      {R"({"name": "L", "children": [{"name": "F", "components": [{"type": "Fail", "_collisionNotifier": "@F:Fail"}]}]})",
       "field '_collisionNotifier'"},
      {R"({"name": "L", "children": [{"name": "P", "components": [{"type": "DefaultErasablePuzzle", "OverridenAreaPercentForWin": 1.5}]}]})",
       "component 'DefaultErasablePuzzle', field 'OverridenAreaPercentForWin': must be from 0 to 1"},
      {R"({"name": "L", "children": [{"name": "H", "components": [{"type": "HintMeshErasable", "OverridenAreaPercentForWin": -0.5}]}]})",
       "component 'HintMeshErasable', field 'OverridenAreaPercentForWin': must be from 0 to 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    EXPECT_EQ(Load(c.json, errors), nullptr);
    bool found = false;
    // The fragment may be in any of the errors, so a load that reports more than one still passes.
    for (const auto& e : errors) found = found || e.find(c.fragment) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
  }
}

}  // namespace
