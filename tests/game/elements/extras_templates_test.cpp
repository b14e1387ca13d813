/*
 * Loads levels from JSON text, instantiates them and checks that rope, block, rigidbody and
 * scenery components got the values and references written there. The path runs from Load, which
 * returns null and fills an error list on a mistake, through Instantiate to lookups by object path
 * in the new tree. References such as "@Crate:ActivateRigidbodyDynamic" name an object path and,
 * where needed, a component on it. Two tests go on to run the level, so the loaded data is also
 * seen at work.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/engine_components.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/parent_constraint.h"
#include "game/elements/activate_rigidbody.h"
#include "game/elements/block_area.h"
#include "game/elements/element_components.h"
#include "game/elements/erasable_rope.h"
#include "game/elements/override_fail_image_pos.h"
#include "game/elements/parallax_controller.h"
#include "game/elements/pendulum_rope.h"
#include "game/elements/rope_child.h"
#include "game/elements/set_rigidbody_state.h"
#include "tests/game/elements/stroke_scene.h"

namespace {

class ExtrasTemplateTest : public testing::Test {
 protected:
  // Component types have to be registered before a template is read, because the JSON refers to
  // them by name.
  void SetUp() override {
    engine::RegisterEngineComponents();
    RegisterElementComponents();
  }
  // Errors are added to the caller's list, which lets a test report all of them and not just the
  // null result.
  std::shared_ptr<engine::Template> Load(const std::string& json, std::vector<std::string>& errors) {
    return engine::Template::FromText(json, "level.json", nullptr, errors);
  }
  // Instantiate takes no runtime argument, yet running frames on this one moves the created
  // objects, so it has to be alive before a level is instantiated.
  engine::Runtime rt;
};

// The rope refers to Crate and Cart, which come later in the text, so references cannot be
// resolved while reading from top to bottom.
TEST_F(ExtrasTemplateTest, RopesBlocksActivatorsAndSceneryReadTheirEditorFields) {
  std::vector<std::string> errors;
  auto level = Load(R"({
    "name": "Level",
    "components": [{"type": "OverrideFailImagePos", "canvasPos": [120, -40]}],
    "children": [
      {"name": "Rope", "components": [
        {"type": "ErasableRope", "ropeSimulationType": "always", "linkNumThresholdToReset": 4,
         "notifyIfWasInteracted": ["@Crate:ActivateRigidbodyDynamic"], "notifyIfFullyErased": ["@Cart:SetRigidbodyState"],
         "hintHinges": []}]},
      {"name": "Blocks", "components": [{"type": "BlockArea"}],
       "children": [{"name": "A", "position": [1, 2], "scale": [3, 1, 1], "components": [{"type": "BlockItem"}]}]},
      {"name": "Crate", "components": [{"type": "ActivateRigidbodyDynamic", "delay": 0.5}]},
      {"name": "Cart", "components": [
        {"type": "SetRigidbodyState", "simulated": true, "includeAllChilds": true, "_rigidbodyType2D": "Static"},
        {"type": "ActivateRigidbodyMoving", "speedVector": [2, 0], "stopArea": null}]},
      {"name": "Sky", "components": [
        {"type": "ParallaxController", "GeneralSpeed": 0.25,
         "_parallaxLayers": [{"layerSpeed": 2, "endPosition": [10, 0], "layerTransform": "@Sky/Clouds"}]}],
       "children": [{"name": "Clouds", "position": [1, 0]}]}
    ]})",
                    errors);
  // Every load error is reported before the null check below ends the test.
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_NE(level, nullptr);
  engine::GameObject* root = level->Instantiate();

  EXPECT_EQ(root->GetComponent<OverrideFailImagePos>()->canvasPos, (engine::Vec2{120, -40}));
  auto* rope = root->Find("Rope")->GetComponent<ErasableRope>();
  EXPECT_EQ(rope->ropeSimulationType, RopeSimulationType::always);
  EXPECT_EQ(rope->linkNumThresholdToReset, 4);
  ASSERT_EQ(rope->notifyIfWasInteracted.size(), 1u);
  // Compares pointers within the instance: the reference has to lead to this tree's own Crate
  // component.
  EXPECT_EQ(rope->notifyIfWasInteracted[0].get(),
            root->Find("Crate")->GetComponent<ActivateRigidbodyDynamic>());
  ASSERT_EQ(rope->notifyIfFullyErased.size(), 1u);
  EXPECT_EQ(rope->notifyIfFullyErased[0].get(), root->Find("Cart")->GetComponent<SetRigidbodyState>());

  auto* blocks = root->Find("Blocks")->GetComponent<BlockArea>();
  // The block list is filled by Init, not by loading, so it is read only afterwards.
  blocks->Init();
  ASSERT_EQ(blocks->blocks().size(), 1u);
  // The bounds follow the object's scale: a unit box scaled by [3, 1, 1] has size {3, 1, 1}.
  EXPECT_EQ(blocks->blocks()[0]->Bound().size(), (engine::Vec3{3, 1, 1}));

  EXPECT_FLOAT_EQ(root->Find("Crate")->GetComponent<ActivateRigidbodyDynamic>()->delay, 0.5f);
  auto* state = root->Find("Cart")->GetComponent<SetRigidbodyState>();
  EXPECT_TRUE(state->simulated);
  EXPECT_TRUE(state->includeAllChilds);
  EXPECT_EQ(state->_rigidbodyType2D, engine::RigidbodyType2D::Static);
  EXPECT_EQ(root->Find("Cart")->GetComponent<ActivateRigidbodyMoving>()->speedVector, (engine::Vec2{2, 0}));

  auto* parallax = root->Find("Sky")->GetComponent<ParallaxController>();
  ASSERT_EQ(parallax->_parallaxLayers.size(), 1u);
  EXPECT_EQ(parallax->_parallaxLayers[0].layerTransform.get(), root->Find("Sky/Clouds"));
  rt.RunFrame();
  // One frame moves the layer towards its end position by GeneralSpeed times layerSpeed: 1 + 0.25
  // * 2 = 1.5.
  EXPECT_FLOAT_EQ(root->Find("Sky/Clouds")->transform().localPosition().x, 1.5f);
}

// Each case holds one mistake: an unknown enum word on the rope or the rigidbody state, a layer
// field that is not accepted, and a reference to a component of an unsuitable type.
TEST_F(ExtrasTemplateTest, MistakesAreLoadErrorsNamingObjectAndField) {
  struct Case {
    const char* json;
    // Only part of the message is matched. The last case leaves the quote after the field name
    // open, so a list index may follow it.
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"name": "L", "children": [{"name": "R", "components": [{"type": "ErasableRope", "ropeSimulationType": "sometimes"}]}]})",
       "object 'L/R', component 'ErasableRope', field 'ropeSimulationType'"},
      {R"({"name": "L", "children": [{"name": "S", "components": [{"type": "SetRigidbodyState", "_rigidbodyType2D": "Floating"}]}]})",
       "field '_rigidbodyType2D'"},
      {R"({"name": "L", "children": [{"name": "P", "components": [{"type": "ParallaxController", "_parallaxLayers": [{"startPosition": [0, 0]}]}]}]})",
       "field '_parallaxLayers[0].startPosition'"},
      {R"({"name": "L", "children": [{"name": "R", "components": [{"type": "ErasableRope", "notifyIfWasInteracted": ["@R:ErasableRope"]}]}]})",
       "field 'notifyIfWasInteracted"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.json);
    std::vector<std::string> errors;
    EXPECT_EQ(Load(c.json, errors), nullptr);
    bool found = false;
    // Looks through all errors, since the expected one need not be the first.
    for (const auto& e : errors) found = found || e.find(c.fragment) != std::string::npos;
    EXPECT_TRUE(found) << (errors.empty() ? "no error" : errors.front());
  }
}

// A pendulum rope as a level designer builds it: links on hinges, a weight on a distance joint and
// a decoration riding the last link.
TEST_F(ExtrasTemplateTest, PendulumRopeFromATemplateIsCutAndLetsGoOfItsDecoration) {
  std::vector<std::string> errors;
  // The links sit half a unit apart with boxes 0.2 wide, so one touch at x = 0.5 meets Link1
  // alone. The weight hangs on Link2, and the bow's constraint follows Link1, the link that is
  // cut.
  auto level = Load(R"({
    "name": "Level",
    "children": [
      {"name": "Rope", "components": [
        {"type": "PendulumRope", "ropeSimulationType": "afterFingerUp", "linkNumThresholdToReset": 1,
         "hintHinges": ["@Rope/Link1:SpriteRenderer"], "dir": [1, 0], "force": 2, "pendulumRigidbody": "@Weight:Rigidbody2D"}],
       "children": [
         {"name": "Link0", "position": [0, 5], "components": [
           {"type": "SpriteRenderer"}, {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.2]},
           {"type": "HingeJoint2D"}]},
         {"name": "Link1", "position": [0.5, 5], "components": [
           {"type": "SpriteRenderer"}, {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.2]},
           {"type": "HingeJoint2D", "connectedBody": "@Rope/Link0:Rigidbody2D"}]},
         {"name": "Link2", "position": [1, 5], "components": [
           {"type": "SpriteRenderer"}, {"type": "Rigidbody2D"}, {"type": "BoxCollider2D", "size": [0.2, 0.2]},
           {"type": "HingeJoint2D", "connectedBody": "@Rope/Link1:Rigidbody2D"}]}]},
      {"name": "Weight", "position": [1, 3], "components": [
        {"type": "Rigidbody2D", "mass": 2, "gravityScale": 0},
        {"type": "DistanceJoint2D", "connectedBody": "@Rope/Link2:Rigidbody2D"}]},
      {"name": "Bow", "components": [{"type": "ParentConstraint", "sources": ["@Rope/Link1"]}, {"type": "RopeChild"}]}
    ]})",
                    errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_NE(level, nullptr);
  engine::GameObject* root = level->Instantiate();
  auto* rope = root->Find("Rope")->GetComponent<PendulumRope>();
  ASSERT_EQ(rope->hintHinges.size(), 1u);
  EXPECT_EQ(rope->hintHinges[0].get(), root->Find("Rope/Link1")->GetComponent<engine::SpriteRenderer>());
  auto* weight = root->Find("Weight")->GetComponent<engine::Rigidbody2D>();
  ASSERT_EQ(rope->pendulumRigidbody.get(), weight);

  // The driver is given the runtime and the stroke, so both are created before it and outlive it.
  stroke_test::TestStroke stroke(rt);
  stroke_test::LevelDriver driver(rt, stroke);
  driver.Add(rope);
  driver.Init();
  // The push acts as an impulse: force 2 along dir [1, 0] on mass 2 gives a speed of 2 / 2 = 1. A
  // gravity scale of 0 keeps gravity off the weight.
  EXPECT_NEAR(weight->velocity().x, 1, 1e-4f);
  driver.Hold({0.5f, 5});
  // The weight is released as soon as the link is cut, with the finger still down. Completion is
  // checked only after the lift.
  EXPECT_FALSE(root->Find("Weight")->GetComponent<engine::DistanceJoint2D>()->enabled());
  driver.Lift();
  ASSERT_TRUE(rope->IsCompleted());
  EXPECT_FALSE(root->Find("Rope/Link1")->activeSelf());
  // The decoration lets go in a later frame than the cut, so one idle frame has to pass before it
  // is checked.
  driver.Idle(1);
  EXPECT_FALSE(root->Find("Bow")->GetComponent<RopeChild>()->enabled());
  EXPECT_FALSE(root->Find("Bow")->GetComponent<engine::ParentConstraint>()->constraintActive());
}

}  // namespace
