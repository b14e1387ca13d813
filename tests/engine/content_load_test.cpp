/*
 * Loads the shipped content through the real asset system and fails on anything that does not
 * load. Two tests walk the catalogue and the content folders; for each path, TypesOf decides from
 * folder, extension and JSON keys which asset types to ask for, and ExpectLoads requests each of
 * them. The last test instantiates the example scene, runs one frame, then checks its sound and
 * the pixels it draws. The fixture first registers the component types and sets the layer names
 * from the settings file, since both are process-wide state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <typeindex>
#include <vector>

#include "app/settings.h"
#include "engine/anim/animation_clip.h"
#include "engine/anim/animator.h"
#include "engine/assets/asset_system.h"
#include "engine/assets/component_registry.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/engine_components.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "game/game_components.h"
#include "tests/engine/render/gl_test_support.h"

namespace {

namespace fs = std::filesystem;
using engine::AssetRef;

// The two content roots: files kept in the source tree, and files the build generates. Paths
// handed to TypesOf are relative to one of them.
const fs::path kSource = fs::path(RUBOUT_TEST_SOURCE_DIR) / "content";
const fs::path kBuilt = RUBOUT_DEFAULT_BUILT_CONTENT_DIR;

// Searching backwards from position 0 can match only at the start, so this tests a prefix without
// scanning the whole string.
bool StartsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }
// The size check has to come first: the subtraction is unsigned and would wrap when the tail is
// longer than the string.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// The asset types a content file loads as; empty for files read by their own readers (settings,
// catalogue, SDK configuration), sources the build turns into other files, sidecars and notes for
// the people who write content.
// `known` is false for a file nothing knows how to read.
std::vector<std::type_index> TypesOf(const std::string& path, bool& known) {
  // The order of the tests matters. The files without an asset type are picked out first, because
  // names such as `settings.json` or `x.sprite.json` would otherwise reach the general `.json`
  // branch below and be taken for templates.
  known = true;
  if (path == "catalog.json" || path == "settings.json" || StartsWith(path, "sdk/") ||
      EndsWith(path, ".sprite.json") || EndsWith(path, ".md") || (StartsWith(path, "art/") && EndsWith(path, ".svg")) ||
      (StartsWith(path, "sounds/") && (EndsWith(path, ".sh") || EndsWith(path, ".stamp"))))
    return {};
  // One image serves as three kinds of asset, and ExpectLoads requires all three to load.
  if (StartsWith(path, "textures/") && EndsWith(path, ".png"))
    return {typeid(engine::Texture), typeid(engine::Sprite), typeid(engine::Mesh)};
  if (StartsWith(path, "sounds/") && EndsWith(path, ".wav")) return {typeid(engine::AudioClip)};
  if (StartsWith(path, "materials/") && EndsWith(path, ".json")) return {typeid(engine::Material)};
  if (StartsWith(path, "render_textures/") && EndsWith(path, ".json")) return {typeid(engine::RenderTexture)};
  if (EndsWith(path, ".json")) {
    // A data asset names its registered type at the top, animation files have their own keys;
    // anything else is a template.
    std::ifstream in(kSource / path);
    // Parses without exceptions and allows comments. Malformed JSON gives a discarded value, which
    // is not an object, so it falls through to the template case and the failure shows up when the
    // asset is loaded.
    nlohmann::json doc = nlohmann::json::parse(in, nullptr, false, true);
    // A string under `type` decides alone, even if the document also has `curves` or `states`. The
    // name must be registered and must not be a component; otherwise the file counts as unknown.
    if (doc.is_object() && doc.contains("type") && doc["type"].is_string()) {
      const engine::TypeInfo* info = engine::ComponentRegistry::Find(doc["type"].get<std::string>());
      if (info && !info->isComponent()) return {info->type()};
      known = false;
      return {};
    }
    if (doc.is_object() && doc.contains("curves")) return {typeid(engine::AnimationClip)};
    if (doc.is_object() && doc.contains("states")) return {typeid(engine::AnimatorController)};
    return {typeid(engine::Template)};
  }
  known = false;
  return {};
}

std::vector<std::string> ContentFiles(const fs::path& root) {
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // generic_string gives forward slashes on every platform, which the folder prefixes in TypesOf
    // rely on.
    if (entry.is_regular_file()) files.push_back(fs::relative(entry.path(), root).generic_string());
  }
  return files;
}

// Runs each test with the game's and engine's types registered and the layers named as in the
// shipped settings.
class ShippedContent : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // Registration comes before any load, since TypesOf looks up the type names of data assets in
    // this registry.
    engine::RegisterEngineComponents();
    // The game's levels and interface templates are content too.
    RegisterGameComponents();
    app::SettingsResult loaded = app::LoadSettings((kSource / "settings.json").string());
    // A fatal failure here makes gtest skip the test body, so unreadable settings are reported
    // once and not as a string of later load errors.
    ASSERT_TRUE(loaded.error.empty()) << loaded.error;
    for (const auto& [name, layer] : loaded.settings.layers) engine::Layers::SetName(layer, name);
  }
  // Layer names outlive the fixture, so they are reset to keep them from reaching the next test.
  void TearDown() override { engine::Layers::ResetNames(); }

  // Loads `ref` as every type its file is; each error is a failure naming what was asked for.
  void ExpectLoads(const AssetRef& ref, const std::string& path, const std::string& what) {
    bool known = false;
    std::vector<std::type_index> types = TypesOf(path, known);
    if (!known) {
      ADD_FAILURE() << what << ": nothing knows how to load '" << path << "'";
      return;
    }
    // An empty list with `known` set means the file is recognised but is not an asset, so it
    // passes without a load.
    for (std::type_index type : types) {
      std::vector<std::string> errors;
      auto asset = assets.LoadUntyped(ref, type, errors);
      EXPECT_NE(asset, nullptr) << what << " as " << engine::ComponentRegistry::NameOf(type);
      for (const auto& e : errors) ADD_FAILURE() << what << ": " << e;
    }
  }

  engine::AssetSystem assets{{kSource, kBuilt}};
};

TEST_F(ShippedContent, EveryCatalogueEntryLoads) {
  const engine::Catalog& catalog = assets.catalog();
  for (const auto& [guid, path] : catalog.guids())
    ExpectLoads(AssetRef::FromGuid(guid), path, "catalogue GUID " + guid);
  // The address serves only to label a failure; the load itself goes by path, while the loop above
  // goes by GUID.
  for (const auto& [address, path] : catalog.addresses())
    ExpectLoads(AssetRef::FromPath(path), path, "catalogue address '" + address + "'");
}

TEST_F(ShippedContent, EveryFileUnderTheContentFoldersLoads) {
  std::map<std::string, int> seen;
  for (const fs::path& root : {kSource, kBuilt}) {
    for (const std::string& path : ContentFiles(root)) {
      // The count is 0 on the first visit, so the file is loaded; a path found under both roots is
      // skipped the second time.
      if (seen[path]++) continue;
      ExpectLoads(AssetRef::FromPath(path), path, "content file");
    }
  }
  // The build's generated content is really among the roots.
  EXPECT_TRUE(seen.count("textures/example_tile.png"));
  EXPECT_TRUE(seen.count("sounds/click.wav"));
}

TEST_F(ShippedContent, ExampleSceneDrawsItsTileAndPlaysItsSound) {
  // Declared before the runtime and so destroyed after it: the device still exists while the
  // runtime is torn down.
  engine::AudioDevice audio;
  engine::Runtime rt;
  std::vector<std::string> errors;
  auto tmpl = assets.Load<engine::Template>(AssetRef::FromPath("examples/example_scene.json"), errors);
  ASSERT_NE(tmpl, nullptr) << (errors.empty() ? "" : errors.front());
  engine::GameObject* root = tmpl->Instantiate();
  ASSERT_NE(root, nullptr);
  // The camera and the playing sound are checked only after the scene has had a frame to start in.
  rt.RunFrame();

  ASSERT_NE(engine::Camera::main(), nullptr);
  auto* sound = root->Find("Tile")->GetComponent<engine::AudioSource>();
  ASSERT_NE(sound, nullptr);
  EXPECT_EQ(sound->clip().Name(), "click");
  EXPECT_FLOAT_EQ(sound->volume(), 0.5f);
  EXPECT_TRUE(sound->isPlaying());

  engine::RenderSystem::RenderFrame();
  const engine::Image image = display().Screen()->ReadPixels();
  // The tile's lower-left corner (its pivot) is at world (2, 3), logical pixel (740, 1470); 128
  // pixels a unit make it 100 logical pixels wide. White x renderer colour x material tint.
  struct Probe {
    int x, y;
    bool inside;
  };
  // The tile covers x 740 to 840 and y 1470 to 1570. The first three probes lie near two opposite
  // corners and at the centre, the next four lie two pixels beyond each side, and the last is 200
  // left of and 300 below the corner.
  const Probe probes[] = {{741, 1471, true},  {790, 1520, true},  {838, 1568, true},  {738, 1520, false},
                          {842, 1520, false}, {790, 1468, false}, {790, 1572, false}, {540, 1170, false}};
  for (const Probe& p : probes) {
    const auto px = image.At(p.x, p.y);
    if (p.inside) {
      // 51 and 102 are 0.2 and 0.4 of 255; the tolerance of 1 absorbs rounding. Outside the tile
      // the background must match exactly.
      EXPECT_NEAR(px[0], 51, 1) << p.x << "," << p.y;
      EXPECT_NEAR(px[1], 102, 1) << p.x << "," << p.y;
      EXPECT_NEAR(px[2], 102, 1) << p.x << "," << p.y;
    } else {
      EXPECT_EQ(px, rubout_test::Rgba(0, 0, 0, 255)) << p.x << "," << p.y;
    }
  }
}

}  // namespace
