/*
 * Loads small levels written as JSON text and checks that the geometry components made from them
 * hold the components and numbers the text names. The suite setup registers component types by
 * name, which has to happen before a template that uses those names is loaded. Each test then goes
 * through Load, which turns text into a template and reports problems in a list. Two tests
 * instantiate the result and follow its references to live components; the other stays at the load
 * step, where a bad value must give no template.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/core/runtime.h"
#include "engine/di/injection.h"
#include "engine/engine_components.h"
#include "engine/physics/box_collider2d.h"
#include "engine/render/camera.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/geometry_components.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "tests/game/geometry/erasing_scene.h"

namespace {

class GeometryComponentsTest : public testing::Test {
 protected:
  // Runs once for the whole suite, so the registrations are shared by its tests. CountingElement
  // is a test helper registered under a plain name so that the notify lists below have something
  // to point at.
  static void SetUpTestSuite() {
    engine::RegisterEngineComponents();
    RegisterGeometryComponents();
    engine::ComponentRegistry::Register<rubout_test::CountingElement>("CountingElement");
  }

  // The name "level.json" is only a label for the text, as no file is read; error messages are
  // expected to quote it. Callers test the returned pointer, which is null when loading fails.
  std::shared_ptr<engine::Template> Load(const std::string& json, std::vector<std::string>& errors) {
    return engine::Template::FromText(json, "level.json", nullptr, errors);
  }

  // gtest builds a new fixture for each test, so no two tests share a runtime.
  engine::Runtime runtime;
};

TEST_F(GeometryComponentsTest, ErasableFieldsComeFromTheLevelTemplate) {
  std::vector<std::string> errors;
  auto level = Load(R"({"name": "Level", "children": [
      {"name": "Retainer", "components": [{"type": "BoxCollider2D", "size": [0.5, 4]}]},
      {"name": "Lamp", "components": [{"type": "CountingElement"}, {"type": "CountingElement"}]},
      {"name": "Crate", "position": [1, 2], "components": [
        {"type": "PolygonCollider2D", "paths": [[[-2, -2], [2, -2], [2, 2], [-2, 2]]]},
        {"type": "PhysicalErasableMesh", "retainer": "@Retainer:BoxCollider2D",
         "areaThresholdToReset": 0.4, "dontResetAfterDeform": true,
         "notifyIfWasTouched": ["@Lamp:CountingElement#0"],
         "notifyIfWasInteracted": [], "notifyIfWasSliced": ["@Lamp:CountingElement#1", null],
         "notifyIfFullyErased": ["@Lamp:CountingElement#0"]}]}]})",
                    errors);
  // Reports the load errors before the assertion below stops the test, so a failure shows its
  // cause and not just a null template.
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(level);
  engine::GameObject* root = level->Instantiate();
  auto* mesh = root->Find("Crate")->GetComponent<PolygonCut::PhysicalErasableMesh>();
  ASSERT_NE(mesh, nullptr);
  EXPECT_EQ(mesh->retainer.get(), root->Find("Retainer")->GetComponent<engine::BoxCollider2D>());
  EXPECT_EQ(mesh->areaThresholdToReset, 0.4f);
  EXPECT_TRUE(mesh->dontResetAfterDeform);
  // Lamp carries two components of one type, so a reference needs an index: "#0" must give the
  // first entry of GetComponents and "#1" the second.
  const auto lamps = root->Find("Lamp")->GetComponents<rubout_test::CountingElement>();
  ASSERT_EQ(mesh->notifyIfWasTouched.size(), 1u);
  EXPECT_EQ(mesh->notifyIfWasTouched[0].get(), lamps[0]);
  // The null in the JSON list keeps its slot: one reference plus one null gives size 2, not 1.
  ASSERT_EQ(mesh->notifyIfWasSliced.size(), 2u);
  EXPECT_EQ(mesh->notifyIfWasSliced[1].get(), nullptr) << "empty entries are allowed and skipped";
}

TEST_F(GeometryComponentsTest, BadErasableValuesAreLoadErrorsNamingObjectAndField) {
  // Each case has a single bad value, so the first error must be about that field: a threshold of
  // 1.5, a reference to an object that does not exist, and index 3 on an object with just one such
  // component.
  struct Case {
    const char* json;
    const char* field;
  };
  const Case cases[] = {
      {R"({"name": "Level", "children": [{"name": "Crate", "components": [
           {"type": "PhysicalErasableMesh", "areaThresholdToReset": 1.5}]}]})",
       "areaThresholdToReset"},
      {R"({"name": "Level", "children": [{"name": "Crate", "components": [
           {"type": "PhysicalErasableMesh", "retainer": "@Nowhere:BoxCollider2D"}]}]})",
       "retainer"},
      {R"({"name": "Level", "children": [{"name": "Crate", "components": [
           {"type": "PhysicalErasableMesh", "notifyIfWasSliced": ["@:PhysicalErasableMesh#3"]}]}]})",
       "notifyIfWasSliced"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    std::vector<std::string> errors;
    EXPECT_FALSE(Load(c.json, errors));
    ASSERT_FALSE(errors.empty());
    // The first error has to locate the mistake by itself, with the source label, the object's
    // path from the root and the field name.
    EXPECT_NE(errors[0].find("level.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Level/Crate"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(c.field), std::string::npos) << errors[0];
  }
}

TEST_F(GeometryComponentsTest, EraserAndMaskAreWiredFromTheirTemplates) {
  std::vector<std::string> errors;
  auto eraser = Load(R"({"name": "Eraser", "components": [
      {"type": "ErasingDrawingController", "_pointerTransform": "@Pointer",
       "_pointerSprite": "@Pointer:SpriteRenderer", "_meshFilter": "@Stroke:MeshFilter",
       "_particlesTransform": "@Particles", "_particleSystem": "@Particles:ParticleSystem",
       "_meshRenderer": "@Stroke:MeshRenderer"}],
    "children": [
      {"name": "Pointer", "components": [{"type": "SpriteRenderer"}]},
      {"name": "Stroke", "components": [{"type": "MeshFilter"}, {"type": "MeshRenderer"}]},
      {"name": "Particles", "components": [{"type": "ParticleSystem"}]},
      {"name": "Camera", "components": [{"type": "Camera"},
        {"type": "ErasingRender", "erasingCam": "@Camera:Camera"}]}]})",
                     errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  ASSERT_TRUE(eraser);
  engine::GameObject* root = eraser->Instantiate();
  auto* controller = root->GetComponent<ErasingDrawingController>();
  EXPECT_EQ(controller->_particleSystem.get(),
            root->Find("Particles")->GetComponent<engine::ParticleSystem>());
  // Compares mesh identity, not contents: the filter must show the very mesh the controller draws
  // into.
  EXPECT_EQ(controller->_meshFilter->sharedMesh(), controller->ShownMesh()) << "woke with its fields set";
  auto* render = root->Find("Camera")->GetComponent<ErasingRender>();
  EXPECT_EQ(render->erasingCam.get(), root->Find("Camera")->GetComponent<engine::Camera>());
  // Shows that an injector is registered for the type. It does not show that one has run on this
  // instance.
  EXPECT_NE(engine::di::FindInjector(typeid(ErasingRender)), nullptr) << "the level hub is injected";
}

}  // namespace
