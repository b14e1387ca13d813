/*
 * Loads levels from JSON text through the template loader and checks both outcomes: a valid level
 * is instantiated and simulated until its bodies settle, while malformed component fields must
 * make the load fail. The fixture keeps the error list that the loader fills, so a test reads the
 * messages of its latest parse.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/engine_components.h"
#include "engine/physics/box_collider2d.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"

namespace {

class PhysicsTemplateTest : public testing::Test {
 protected:
  static void SetUpTestSuite() { engine::RegisterEngineComponents(); }

  std::shared_ptr<engine::Template> Parse(const std::string& text) {
    // Cleared first because one test parses several texts in a loop, and a message left from an
    // earlier case could satisfy a later check.
    errors.clear();
    return engine::Template::FromText(text, "levels/physics.json", nullptr, errors);
  }
  std::string Errors() const {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }

  engine::Runtime rt;
  std::vector<std::string> errors;
};

TEST_F(PhysicsTemplateTest, BoxFallsOntoAStaticFloorAndAHingeHoldsAPendulum) {
  auto tmpl = Parse(R"({"name": "Level", "children": [
    {"name": "Floor", "position": [0, -2], "components": [
      {"type": "BoxCollider2D", "size": [10, 1], "surface": [0.6, 0]}]},
    {"name": "Box", "position": [0, 3], "components": [
      {"type": "Rigidbody2D", "useAutoMass": true},
      {"type": "PolygonCollider2D", "paths": [[[-0.5, -0.5], [0.5, -0.5], [0.5, 0.5], [-0.5, 0.5]]]}]},
    {"name": "Bob", "position": [4, 3], "components": [
      {"type": "Rigidbody2D"},
      {"type": "BoxCollider2D", "size": [0.5, 0.5]},
      {"type": "HingeJoint2D", "anchor": [0, 1]}]}]})");
  ASSERT_TRUE(tmpl) << Errors();
  // The floor is 1 high at y -2, so its top is at -1.5. The box's outline reaches 0.5 below its
  // centre, so it rests at -1.0. The bob's local anchor [0, 1] lies straight above it at world (4,
  // 4), so it starts in equilibrium and should hardly move.
  engine::GameObject* root = tmpl->Instantiate();
  ASSERT_NE(root, nullptr);
  rt.RunFrames(180);
  engine::Vec3 box = root->Find("Box")->transform().position();
  EXPECT_NEAR(box.y, -1.0, 0.05);  // resting on the floor's top at -1.5
  auto* body = root->Find("Box")->GetComponent<engine::Rigidbody2D>();
  EXPECT_NEAR(body->mass(), 1.0, 1e-4);  // automatic mass: unit area x density 1
  engine::Vec3 bob = root->Find("Bob")->transform().position();
  EXPECT_NEAR(bob.x, 4, 0.05);  // pinned under its world anchor
  EXPECT_NEAR(bob.y, 3, 0.05);
}

TEST_F(PhysicsTemplateTest, BadPhysicsFieldsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* fragment;
  };
  const Case cases[] = {
      {R"({"type": "BoxCollider2D", "surface": [0.5, 2]})", "surface"},
      {R"({"type": "PolygonCollider2D", "paths": [[[0, 0], [1, 0]]]})", "paths"},
      {R"({"type": "Rigidbody2D", "bodyType": "Floating"})", "bodyType"},
      {R"({"type": "Rigidbody2D", "mass": 0})", "mass"},
      {R"({"type": "CircleCollider2D", "radius": -1})", "radius"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.component);
    auto tmpl = Parse(std::string(R"({"name": "Level", "children": [{"name": "Thing", "components": [)") +
                      c.component + "]}]}");
    EXPECT_FALSE(tmpl);
    EXPECT_NE(Errors().find(c.fragment), std::string::npos) << Errors();
    // The message must name the game object as well as the field, so that a bad entry can be found
    // in a large level.
    EXPECT_NE(Errors().find("Thing"), std::string::npos) << Errors();
  }
}

}  // namespace
