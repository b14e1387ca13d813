/*
 * Checks that component fields written in level JSON arrive in the live components, and that bad
 * fields are refused with a message that says where they are. Good cases are parsed into a
 * template, instantiated into a runtime, run for one frame and handed to a check function. Bad
 * cases stop at parsing, which must return null and report file, object, component and field. The
 * fixture supplies a small set of asset files and two named layers for the JSON to refer to.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/template.h"
#include "engine/audio/audio_device.h"
#include "engine/audio/audio_source.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/engine_components.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/content_dir.h"
#include "tests/support/wav_file.h"

namespace {

using engine::Color;
using engine::GameObject;

// One object "Thing" holding the components given, inside a root.
std::string OneObject(const std::string& components) {
  // The text goes in unchecked between the list's brackets, so a caller can pass several
  // components separated by commas, as the mesh case does. The nesting gives the object the path
  // `Root/Thing` that the error checks expect.
  return R"({"name": "Root", "children": [{"name": "Thing", "components": [)" + components + "]}]}";
}

// Holds everything the JSON in both tables may refer to. Changing a file name or layer name here
// means changing the rows that use it.
class EngineComponentsTest : public rubout_test::GlTest {
 protected:
  // Hides the base's static function, so that one is called by name. Component types have to be
  // registered before a template can be built from their names.
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    engine::RegisterEngineComponents();
  }
  // The base setup runs first. Layer names are set through static functions and therefore outlive
  // the fixture, which is why TearDown resets them; otherwise `Water` and `Erase` would carry over
  // into later tests in the same process.
  void SetUp() override {
    GlTest::SetUp();
    engine::Layers::SetName(4, "Water");
    engine::Layers::SetName(8, "Erase");
    content.WritePng("textures/dot.png", 10, 10, {255, 255, 255, 255});
    content.Write("materials/plain.json", R"({"shader": "sprite"})");
    content.Write("render_textures/view.json", R"({"width": 32, "height": 32})");
    // The sound is written to a plain file path instead of through ContentDir, so its folder is
    // created first. The AudioSource case expects a length of 0.1 s from this file.
    std::filesystem::create_directories(content.path() / "sounds");
    rubout_test::WriteToneWav(content.path() / "sounds/beep.wav", 2205);
  }
  void TearDown() override { engine::Layers::ResetNames(); }

  // `levels/test.json` is just the label that error messages carry; the text comes from memory and
  // no such file is written. The asset system is passed in because references to assets are
  // resolved during parsing, so a missing sprite is already an error here. Old errors are cleared
  // first.
  std::shared_ptr<engine::Template> Parse(const std::string& text) {
    errors.clear();
    return engine::Template::FromText(text, "levels/test.json", &assets, errors);
  }
  std::string Errors() const {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }

  // Declaration order matters: the asset system needs the folder's path, and since members are
  // destroyed in reverse, the runtime with its objects goes while the audio device, assets and
  // folder still exist. The device is silent, so playback can be checked without sound output.
  rubout_test::ContentDir content;
  engine::AssetSystem assets{{content.path()}};
  engine::AudioDevice audio{{.silent = true, .clock = {}}};
  engine::Runtime rt;
  std::vector<std::string> errors;
};

// A row pairs component JSON with a function that inspects the result. The functions return void,
// so a failed ASSERT inside one leaves that function early instead of dereferencing a null
// component.
struct FieldCase {
  const char* name;
  std::string components;
  std::function<void(GameObject&, engine::AssetSystem&)> check;
};

class FieldsTest : public EngineComponentsTest, public testing::WithParamInterface<FieldCase> {};

// One frame runs before the check so that start-up behaviour has had its chance to happen. The
// cases about playing on awake depend on this: they check both that playback has begun and that it
// has not.
TEST_P(FieldsTest, ContentFieldsReachTheComponent) {
  auto tmpl = Parse(OneObject(GetParam().components));
  ASSERT_NE(tmpl, nullptr) << Errors();
  GameObject* root = tmpl->Instantiate();
  ASSERT_NE(root, nullptr);
  rt.RunFrame();
  GetParam().check(*root->Find("Thing"), assets);
}

// Fetches an asset for comparison through the same asset system the component was loaded with, so
// equal pointers mean the field resolved to that very file. Errors are dropped, and a failed load
// shows up as null.
template <class T>
std::shared_ptr<T> Asset(engine::AssetSystem& assets, const char* path) {
  std::vector<std::string> errors;
  return assets.Load<T>(engine::AssetRef::FromPath(path), errors);
}

// Values are chosen to be recognizable, such as a sorting order of 7 or a lifetime of 0.75, so
// that a field left unread or mixed up with its neighbour shows. Each row's function looks the
// component up by its type on `Thing`.
INSTANTIATE_TEST_SUITE_P(
    Components, FieldsTest,
    testing::Values(
        FieldCase{"Camera",
                  R"({"type": "Camera", "orthographicSize": 11.7, "backgroundColor": [0.5, 0, 1],
                      "clearFlags": "Nothing", "cullingMask": ["Default", "Erase"], "depth": -1,
                      "targetTexture": "render_textures/view.json", "rect": [0, 0.5, 1, 0.5]})",
                  [](GameObject& go, engine::AssetSystem& assets) {
                    auto* c = go.GetComponent<engine::Camera>();
                    ASSERT_NE(c, nullptr);
                    EXPECT_FLOAT_EQ(c->orthographicSize(), 11.7f);
                    // The JSON gives three channels, and the missing alpha becomes 1.
                    EXPECT_EQ(c->backgroundColor(), Color(0.5f, 0, 1, 1));
                    EXPECT_EQ(c->clearFlags(), engine::CameraClearFlags::Nothing);
                    // Layer names turn into bits by index: `Default` is bit 0 and `Erase`, named
                    // in SetUp, is bit 8, so the mask is 1 + 256 = 257.
                    EXPECT_EQ(c->cullingMask(), (1u << 0) | (1u << 8));
                    EXPECT_FLOAT_EQ(c->depth(), -1);
                    EXPECT_EQ(c->targetTexture(),
                              Asset<engine::RenderTexture>(assets, "render_textures/view.json"));
                    EXPECT_EQ(c->rect(), engine::Rect(0, 0.5f, 1, 0.5f));
                  }},
        FieldCase{"CameraSeesNothing", R"({"type": "Camera", "cullingMask": []})",
                  [](GameObject& go, engine::AssetSystem&) {
                    // An empty list means no layers at all. It must not be treated like a missing
                    // field and fall back to a default mask.
                    EXPECT_EQ(go.GetComponent<engine::Camera>()->cullingMask(), 0u);
                  }},
        FieldCase{"SpriteRenderer",
                  R"({"type": "SpriteRenderer", "sprite": "textures/dot.png", "color": [1, 0, 0, 0.5],
                      "sortingOrder": 7, "material": "materials/plain.json"})",
                  [](GameObject& go, engine::AssetSystem& assets) {
                    auto* r = go.GetComponent<engine::SpriteRenderer>();
                    ASSERT_NE(r, nullptr);
                    EXPECT_EQ(r->sprite(), Asset<engine::Sprite>(assets, "textures/dot.png"));
                    EXPECT_EQ(r->color(), Color(1, 0, 0, 0.5f));
                    EXPECT_EQ(r->sortingOrder(), 7);
                    EXPECT_EQ(r->sharedMaterial(), Asset<engine::Material>(assets, "materials/plain.json"));
                  }},
        FieldCase{"MeshFromASprite",
                  R"({"type": "MeshFilter", "mesh": "textures/dot.png"},
                     {"type": "MeshRenderer", "sortingOrder": -2, "material": "materials/plain.json"})",
                  [](GameObject& go, engine::AssetSystem&) {
                    auto* filter = go.GetComponent<engine::MeshFilter>();
                    ASSERT_TRUE(filter && filter->sharedMesh());
                    // The mesh field names a picture, which is turned into the quad its sprite
                    // covers, hence four vertices.
                    EXPECT_EQ(filter->sharedMesh()->vertexCount(), 4);
                    auto* renderer = go.GetComponent<engine::MeshRenderer>();
                    EXPECT_EQ(renderer->sortingOrder(), -2);
                    EXPECT_NE(renderer->sharedMaterial(), nullptr);
                  }},
        FieldCase{"SortingGroup", R"({"type": "SortingGroup", "sortingOrder": 3})",
                  [](GameObject& go, engine::AssetSystem&) {
                    EXPECT_EQ(go.GetComponent<engine::SortingGroup>()->sortingOrder(), 3);
                  }},
        FieldCase{"ParticleSystem",
                  R"({"type": "ParticleSystem", "playOnAwake": false, "duration": 2, "looping": false,
                      "emissionEnabled": false, "rateOverTime": 5, "rateOverDistance": 1.5,
                      "bursts": [[0, 20], [0.5, 3]], "maxParticles": 50, "startColor": [0, 1, 0, 1],
                      "startLifetime": 0.75, "startSize": 0.1, "startSpeed": 2, "texture": "textures/dot.png",
                      "sortingOrder": 4})",
                  [](GameObject& go, engine::AssetSystem& assets) {
                    auto* p = go.GetComponent<engine::ParticleSystem>();
                    ASSERT_NE(p, nullptr);
                    // A frame has already run, so this shows that turning playOnAwake off really
                    // kept the system from starting.
                    EXPECT_FALSE(p->isPlaying());
                    EXPECT_FALSE(p->playOnAwake);
                    EXPECT_FLOAT_EQ(p->duration, 2);
                    EXPECT_FALSE(p->looping);
                    EXPECT_FALSE(p->emissionEnabled);
                    EXPECT_FLOAT_EQ(p->rateOverTime, 5);
                    EXPECT_FLOAT_EQ(p->rateOverDistance, 1.5f);
                    ASSERT_EQ(p->bursts.size(), 2u);
                    // Each burst in the JSON is a [time, count] pair, so [0.5, 3] means three
                    // particles at half a second.
                    EXPECT_FLOAT_EQ(p->bursts[1].time, 0.5f);
                    EXPECT_EQ(p->bursts[1].count, 3);
                    EXPECT_EQ(p->maxParticles, 50);
                    EXPECT_EQ(p->startColor, Color(0, 1, 0, 1));
                    EXPECT_FLOAT_EQ(p->startLifetime, 0.75f);
                    EXPECT_FLOAT_EQ(p->startSize, 0.1f);
                    EXPECT_FLOAT_EQ(p->startSpeed, 2);
                    EXPECT_EQ(p->texture, Asset<engine::Texture>(assets, "textures/dot.png"));
                    EXPECT_EQ(p->sortingOrder(), 4);
                  }},
        FieldCase{"AudioSource",
                  R"({"type": "AudioSource", "clip": "sounds/beep.wav", "volume": 0.25, "loop": true,
                      "playOnAwake": false})",
                  [](GameObject& go, engine::AssetSystem&) {
                    auto* s = go.GetComponent<engine::AudioSource>();
                    ASSERT_NE(s, nullptr);
                    EXPECT_EQ(s->clip().Name(), "beep");
                    EXPECT_NEAR(s->clip().Length(), 0.1, 1e-9);
                    EXPECT_FLOAT_EQ(s->volume(), 0.25f);
                    EXPECT_TRUE(s->loop());
                    EXPECT_FALSE(s->playOnAwake());
                    EXPECT_FALSE(s->isPlaying());
                  }},
        FieldCase{"AudioSourcePlaysOnAwake", R"({"type": "AudioSource", "clip": "sounds/beep.wav"})",
                  [](GameObject& go, engine::AssetSystem&) {
                    // The JSON leaves playOnAwake out, so this pins the default: a source with a
                    // clip starts by itself. The row before it shows that an explicit false
                    // prevents that.
                    EXPECT_TRUE(go.GetComponent<engine::AudioSource>()->isPlaying());
                  }}),
    [](const testing::TestParamInfo<FieldCase>& info) { return info.param.name; });

// `fields` is raw JSON text that follows the type, without braces, and `error` is matched as a
// fragment, so it can end before a limit or a list that need not be fixed here.
struct BadField {
  const char* name;
  const char* type;
  const char* fields;
  const char* error;  // after "levels/test.json: object 'Root/Thing', component '<type>', "
};

class BadFieldTest : public EngineComponentsTest, public testing::WithParamInterface<BadField> {};

// The pieces join into a component such as {"type": "Camera", "orthographicSize": 0}. Parsing
// alone must fail, so nothing is instantiated. The object's path and the component's type are part
// of the expected text, since a level can hold many components with the same field.
TEST_P(BadFieldTest, IsALoadErrorNamingFileObjectComponentAndField) {
  const BadField& c = GetParam();
  EXPECT_EQ(Parse(OneObject(std::string(R"({"type": ")") + c.type + "\", " + c.fields + "}")), nullptr);
  EXPECT_NE(Errors().find(std::string("levels/test.json: object 'Root/Thing', component '") + c.type + "', " +
                          c.error),
            std::string::npos)
      << Errors();
}

// References fail in two distinct ways: a path with no file says so, while a file of the wrong
// kind, such as a picture used as a sound, names the type that could not be loaded. In
// `cullingMask[1]` the index counts from zero, so it points at `Sky`. The view rect starts at x
// 0.5 with width 1 and would end at 1.5, beyond the target's edge at 1.
INSTANTIATE_TEST_SUITE_P(
    Components, BadFieldTest,
    testing::Values(
        BadField{"ZeroOrthographicSize", "Camera", R"("orthographicSize": 0)",
                 "field 'orthographicSize': must be above 0"},
        BadField{"UnknownLayer", "Camera", R"("cullingMask": ["Default", "Sky"])",
                 "field 'cullingMask[1]': unknown layer 'Sky'"},
        BadField{"MaskNotAList", "Camera", R"("cullingMask": "Default")",
                 "field 'cullingMask': expected a list"},
        BadField{"ViewRectOutside", "Camera", R"("rect": [0.5, 0, 1, 1])",
                 "field 'rect': must be a non-empty part of the target"},
        BadField{"UnknownClearFlags", "Camera", R"("clearFlags": "Skybox")",
                 "field 'clearFlags': 'Skybox' is not a CameraClearFlags"},
        BadField{"PictureAsTarget", "Camera", R"("targetTexture": "textures/dot.png")",
                 "field 'targetTexture': the RenderTexture 'textures/dot.png' could not be loaded"},
        BadField{"MissingSprite", "SpriteRenderer", R"("sprite": "textures/none.png")",
                 "field 'sprite': no file 'textures/none.png'"},
        BadField{"SoundAsMaterial", "SpriteRenderer", R"("material": "sounds/beep.wav")",
                 "field 'material': the Material 'sounds/beep.wav' could not be loaded"},
        BadField{"ColourOutOfRange", "SpriteRenderer", R"("color": [2, 0, 0, 1])",
                 "field 'color': colour channels go from 0 to 1"},
        BadField{"FractionalOrder", "SortingGroup", R"("sortingOrder": 1.5)",
                 "field 'sortingOrder': expected a whole number"},
        BadField{"HalfABurst", "ParticleSystem", R"("bursts": [[0, 2.5]])",
                 "field 'bursts': burst 0 must be [time of 0 or more, whole count"},
        BadField{"TooManyParticles", "ParticleSystem", R"("maxParticles": 5000000)",
                 "field 'maxParticles': must be from 0 to 100000"},
        BadField{"NoLifetime", "ParticleSystem", R"("startLifetime": 0)",
                 "field 'startLifetime': must be above 0"},
        BadField{"NegativeRate", "ParticleSystem", R"("rateOverTime": -1)",
                 "field 'rateOverTime': must be at least 0"},
        BadField{"LoudVolume", "AudioSource", R"("volume": 1.5)", "field 'volume': must be from 0 to 1"},
        BadField{"PictureAsClip", "AudioSource", R"("clip": "textures/dot.png")",
                 "field 'clip': the AudioClip 'textures/dot.png' could not be loaded"},
        BadField{"UnknownField", "AudioSource", R"("pitch": 2)",
                 "field 'pitch': unknown field (AudioSource has clip, volume, loop, playOnAwake)"}),
    [](const testing::TestParamInfo<BadField>& info) { return info.param.name; });

}  // namespace
