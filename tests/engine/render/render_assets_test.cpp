/*
 * Checks how files on disk become materials, textures, sprites, meshes and render textures, and
 * which error a bad file yields. Each test writes small files into one or both of two content
 * folders, loads them through a single AssetSystem that is given both, and inspects the returned
 * object or the collected error text. Object identity matters throughout: loading a path again
 * while the first result is still held must give the same object, so many checks compare pointers.
 * The last test goes on to render a scene, showing that a change to one renderer's material does
 * not reach another renderer sharing the same file.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/core/runtime.h"
#include "engine/engine_components.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/content_dir.h"

namespace {

using engine::AssetRef;
using engine::Color;
using engine::Vec2;
using engine::Vec4;

// gtest constructs a new fixture for every test, so each one starts with its own folders, asset
// system and error list. The two parameterized suites below derive from this class and reuse its
// loading and error helpers.
class RenderAssetsTest : public rubout_test::GlTest {
 protected:
  // This static function hides the one in GlTest, so the base must be called by name or its suite
  // setup would be skipped. Derived suites inherit it, so registration can run several times in
  // one process.
  static void SetUpTestSuite() {
    GlTest::SetUpTestSuite();
    engine::RegisterEngineComponents();
  }

  // Clears the error list before loading, so Errors() and HasError() describe the latest load
  // alone. Check the errors of one load before starting the next. A refused file comes back as
  // null with its messages in the list.
  template <class T>
  std::shared_ptr<T> Load(const std::string& path) {
    errors.clear();
    return assets.Load<T>(AssetRef::FromPath(path), errors);
  }
  std::string Errors() const {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }
  // Matches a substring of the joined messages, so an expected text may stop early, for example
  // before a long list of known names.
  bool HasError(const std::string& fragment) const { return Errors().find(fragment) != std::string::npos; }

  // The two folders must be declared before the asset system, because members are initialized in
  // declaration order and its initializer reads both paths. Destruction runs in reverse, so the
  // asset system goes before the folders.
  rubout_test::ContentDir content;  // the source folder
  rubout_test::ContentDir built;    // what the build generates
  engine::AssetSystem assets{{content.path(), built.path()}};
  std::vector<std::string> errors;
};

// ---------------------------------------------------------------- materials

TEST_F(RenderAssetsTest, MaterialTakesItsShaderPropertiesAndSharesTheTexturesItNames) {
  built.WritePng("textures/pic.png", 4, 4, {255, 255, 255, 255});
  content.Write("render_textures/blurred.json", R"({"width": 64, "height": 32, "filter": "Point"})");
  // The line comment inside the JSON is part of the test: material files have to load with such
  // comments in them. `_StrokeWidth` is left out here so that the default can be checked further
  // down.
  content.Write("materials/liquid.json", R"({
    // Water drawn from a camera's blurred picture.
    "shader": "water",
    "properties": { "_Color": [0.1, 0.2, 0.9, 1], "_Cutoff": 0.3, "_RenderTex": "render_textures/blurred.json" }
  })");
  content.Write(
      "materials/tinted.json",
      R"({"shader": "sprite", "properties": {"_MainTex": "textures/pic.png", "_Color": [1, 0, 0, 0.5]}})");

  auto water = Load<engine::Material>("materials/liquid.json");
  ASSERT_NE(water, nullptr) << Errors();
  EXPECT_EQ(water->GetShader()->Name(), "water");
  EXPECT_EQ(water->Name(), "liquid");
  EXPECT_EQ(water->GetColor(), Color(0.1f, 0.2f, 0.9f, 1));
  EXPECT_FLOAT_EQ(water->GetFloat("_Cutoff"), 0.3f);
  EXPECT_FLOAT_EQ(water->GetFloat("_StrokeWidth"), 0.08f);  // the shader's default
  // Loaded after the material that refers to it, and `water` is still alive, so this must find the
  // instance the material already holds. With two separate objects, a camera would draw into one
  // while the water sampled the other.
  auto target = Load<engine::RenderTexture>("render_textures/blurred.json");
  ASSERT_NE(target, nullptr) << Errors();
  EXPECT_EQ(water->GetTexture("_RenderTex"), target);  // reads what a camera draws into
  EXPECT_EQ(target->Width(), 64);
  EXPECT_EQ(target->Filter(), engine::FilterMode::Point);

  auto tinted = Load<engine::Material>("materials/tinted.json");
  ASSERT_NE(tinted, nullptr) << Errors();
  EXPECT_EQ(tinted->MainTexture(), Load<engine::Texture>("textures/pic.png"));
  EXPECT_EQ(Load<engine::Material>("materials/tinted.json"), tinted);  // one object per file
}

// One malformed file and the message it must produce, shared by the material, sidecar and render
// texture tests. In the parameterized suites `name` becomes part of the test name, so it must be
// unique within its table and made of letters, digits or underscores.
struct BadFile {
  const char* name;
  const char* text;
  const char* error;  // expected in the errors, after the file's content path
};

// WithParamInterface adds GetParam() without bringing in a second testing::Test base, which
// RenderAssetsTest already supplies.
class BadMaterialTest : public RenderAssetsTest, public testing::WithParamInterface<BadFile> {};

// The expected text is the content path, a colon and the row's fragment, so a message that names
// the wrong file fails even when its wording is right. Null alone is not enough: the reason has to
// match too.
TEST_P(BadMaterialTest, IsRefusedNamingTheFileAndField) {
  content.Write("materials/m.json", GetParam().text);
  EXPECT_EQ(Load<engine::Material>("materials/m.json"), nullptr);
  EXPECT_TRUE(HasError(std::string("materials/m.json: ") + GetParam().error)) << Errors();
}

// The rows cover missing and unknown names, values of the wrong shape, properties that a material
// file may not set, and broken JSON. List positions in messages count from zero: in [1, "x", 0, 1]
// the text is element 1, hence `_Color[1]`. The last three rows expect no field name, since the
// fault lies in the document as a whole.
INSTANTIATE_TEST_SUITE_P(
    Files, BadMaterialTest,
    testing::Values(
        BadFile{"NoShader", R"({"properties": {}})", "field 'shader': missing (one of sprite, mesh"},
        BadFile{"UnknownShader", R"({"shader": "glow"})", "field 'shader': unknown shader 'glow'"},
        BadFile{"UnknownProperty", R"({"shader": "sprite", "properties": {"_Tint": [1, 1, 1, 1]}})",
                "field 'properties._Tint': is not a property of shader 'sprite' (it has _Color, _MainTex)"},
        BadFile{"NumberForAVector", R"({"shader": "sprite", "properties": {"_Color": 1}})",
                "field 'properties._Color': expected a list of 4 numbers"},
        BadFile{"ShortVector", R"({"shader": "sprite", "properties": {"_Color": [1, 0, 0]}})",
                "field 'properties._Color': expected a list of 4 numbers"},
        BadFile{"ListForANumber", R"({"shader": "water", "properties": {"_Cutoff": [0.5]}})",
                "field 'properties._Cutoff': expected a number"},
        BadFile{"TextInAVector", R"({"shader": "sprite", "properties": {"_Color": [1, "x", 0, 1]}})",
                "field 'properties._Color[1]': expected a number"},
        BadFile{"TexelSizeIsTheRenderers",
                R"({"shader": "blur", "properties": {"_MainTex_TexelSize": [1, 1, 1, 1]}})",
                "field 'properties._MainTex_TexelSize': is set by the renderer"},
        BadFile{"ArrayIsTheCodes", R"({"shader": "blur", "properties": {"_TapOffsets": [0, 0]}})",
                "field 'properties._TapOffsets': is a list of values"},
        BadFile{"TransformIsTheRenderers", R"({"shader": "sprite", "properties": {"u_MVP": 1}})",
                "field 'properties.u_MVP': is set by the renderer"},
        BadFile{"MissingTexture", R"({"shader": "sprite", "properties": {"_MainTex": "textures/none.png"}})",
                "field 'properties._MainTex': no file 'textures/none.png'"},
        BadFile{"NumberForATexture", R"({"shader": "sprite", "properties": {"_MainTex": 3}})",
                "field 'properties._MainTex': expected an asset GUID or content path"},
        BadFile{"UnknownKey", R"({"shader": "sprite", "colour": [1, 1, 1, 1]})",
                "field 'colour': unknown key (known: properties, shader)"},
        BadFile{"DuplicateKey", R"({"shader": "sprite", "shader": "mesh"})", "duplicate key 'shader'"},
        BadFile{"NotAnObject", R"(["sprite"])", "expected a JSON object"},
        BadFile{"NotJson", R"({"shader": )", "not valid JSON"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

// ---------------------------------------------------------------- sprites and textures

TEST_F(RenderAssetsTest, SpriteWithoutSidecarCoversItsPictureAtAHundredPixelsAUnit) {
  // No sidecar is written, so every value checked below is a default. At 100 pixels a unit this 50
  // x 20 picture is 0.5 x 0.2 units in size.
  built.WritePng("textures/plain.png", 50, 20, {255, 255, 255, 255});
  auto sprite = Load<engine::Sprite>("textures/plain.png");
  ASSERT_NE(sprite, nullptr) << Errors();
  EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 50, 20));
  EXPECT_EQ(sprite->pivot(), Vec2(0.5f, 0.5f));
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 100);
  EXPECT_EQ(sprite->outlineSettings(), engine::SpriteOutlineSettings{});
  EXPECT_EQ(sprite->texture(), Load<engine::Texture>("textures/plain.png"));
  EXPECT_EQ(Load<engine::Sprite>("textures/plain.png"), sprite);  // cached while held
}

TEST_F(RenderAssetsTest, SidecarBesideTheSvgShapesTheBuiltSprite) {
  // 40 x 10, the left 10 columns at 60% alpha and the rest clear.
  built.WritePng("textures/bar.png", 40, 10, {255, 255, 255, 153}, 10);
  // The sidecar lies in the source folder under art/ while the picture is in the built folder
  // under textures/. They are paired by the shared base name `bar`, not by directory.
  content.Write("art/bar.sprite.json", R"({
    "pivot": [0, 1], "pixelsPerUnit": 10, "rect": [0, 0, 20, 10],
    "outline": { "alphaThreshold": 0.5, "tolerance": 0 }
  })");
  auto sprite = Load<engine::Sprite>("textures/bar.png");
  ASSERT_NE(sprite, nullptr) << Errors();
  EXPECT_EQ(sprite->rect(), engine::Rect(0, 0, 20, 10));
  // The pivot is a fraction of the rect, so [0, 1] on a 20 x 10 rect is its top left corner, pixel
  // (0, 10). Corners are measured from there and divided by 10 pixels a unit: (0 - 0, 0 - 10) / 10
  // gives (0, -1) and (20 - 0, 10 - 10) / 10 gives (2, 0).
  EXPECT_EQ(sprite->LocalMin(), Vec2(0, -1));
  EXPECT_EQ(sprite->LocalMax(), Vec2(2, 0));
  EXPECT_EQ(sprite->outlineSettings().tolerance, 0);
  // 60% alpha is solid at a threshold of 0.5: one 1 x 1 unit square left of the pivot's column.
  ASSERT_EQ(sprite->Outline().size(), 1u);
  engine::Bounds box;
  // Starts the box at the first outline point, so the extent comes from the outline's points and
  // nothing else.
  box.SetMinMax({sprite->Outline()[0][0], 0}, {sprite->Outline()[0][0], 0});
  for (Vec2 p : sprite->Outline()[0]) box.Encapsulate({p, 0});
  // Alpha 153 of 255 is 0.6, above the 0.5 threshold, so the 10 filled columns count as solid. At
  // 10 pixels a unit they span x 0 to 1, and the 10 rows below the pivot span y -1 to 0.
  EXPECT_EQ(box.min(), engine::Vec3(0, -1, 0));
  EXPECT_EQ(box.max(), engine::Vec3(1, 0, 0));

  // A higher threshold leaves nothing solid.
  content.Write("art/faint.sprite.json", R"({"outline": {"alphaThreshold": 0.7}})");
  built.WritePng("textures/faint.png", 40, 10, {255, 255, 255, 153}, 10);
  auto faint = Load<engine::Sprite>("textures/faint.png");
  // With 0.6 alpha under a 0.7 threshold the sprite still loads; an outline without any polygon is
  // a valid result, not an error.
  ASSERT_NE(faint, nullptr) << Errors();
  EXPECT_TRUE(faint->Outline().empty());
}

// Here the picture itself is in the source folder, with its sidecar next to it. A sidecar under
// textures/ and one under art/ are both accepted places, which is why having both is ambiguous.
TEST_F(RenderAssetsTest, SidecarBesideTheSourcePngWorksAndTwoSidecarsAreAnError) {
  content.WritePng("textures/hand.png", 8, 8, {255, 0, 0, 255});
  content.Write("textures/hand.sprite.json", R"({"pixelsPerUnit": 4})");
  auto sprite = Load<engine::Sprite>("textures/hand.png");
  ASSERT_NE(sprite, nullptr) << Errors();
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit(), 4);

  content.WritePng("textures/twice.png", 8, 8, {255, 0, 0, 255});
  content.Write("textures/twice.sprite.json", "{}");
  content.Write("art/twice.sprite.json", "{}");
  // Both sidecars are empty objects and so agree with each other, yet the load is still refused.
  // The message belongs to the picture and names both candidates, textures/ first.
  EXPECT_EQ(Load<engine::Sprite>("textures/twice.png"), nullptr);
  EXPECT_TRUE(
      HasError("textures/twice.png: two sprite sidecars, 'textures/twice.sprite.json' and "
               "'art/twice.sprite.json'"))
      << Errors();
}

class BadSidecarTest : public RenderAssetsTest, public testing::WithParamInterface<BadFile> {};

// The 16 x 8 picture is valid, so a refusal can only come from the sidecar, and the message must
// name the sidecar's path instead of the picture's. The size also matters to the table: a rect
// starting at x 8 with width 16 ends at 24, past the right edge at 16.
TEST_P(BadSidecarTest, IsRefusedNamingTheSidecarAndField) {
  built.WritePng("textures/s.png", 16, 8, {255, 255, 255, 255});
  content.Write("art/s.sprite.json", GetParam().text);
  EXPECT_EQ(Load<engine::Sprite>("textures/s.png"), nullptr);
  EXPECT_TRUE(HasError(std::string("art/s.sprite.json: ") + GetParam().error)) << Errors();
}

// Zero is refused for the pixel density and the alpha threshold, while tolerance may be zero and
// is refused below it. Fields inside `outline` are reported with a dotted path such as
// `outline.smooth`.
INSTANTIATE_TEST_SUITE_P(
    Files, BadSidecarTest,
    testing::Values(
        BadFile{"RectOutside", R"({"rect": [8, 0, 16, 8]})",
                "field 'rect': must be a non-empty rectangle inside the 16 x 8 picture"},
        BadFile{"EmptyRect", R"({"rect": [0, 0, 0, 8]})", "field 'rect': must be a non-empty rectangle"},
        BadFile{"ShortRect", R"({"rect": [0, 0, 8]})", "field 'rect': expected [x, y, width, height]"},
        BadFile{"ZeroPixelsPerUnit", R"({"pixelsPerUnit": 0})", "field 'pixelsPerUnit': must be above 0"},
        BadFile{"PivotNotAPoint", R"({"pivot": 0.5})", "field 'pivot': expected [x, y]"},
        BadFile{"ZeroThreshold", R"({"outline": {"alphaThreshold": 0}})",
                "field 'outline.alphaThreshold': must be above 0 and at most 1"},
        BadFile{"NegativeTolerance", R"({"outline": {"tolerance": -1}})",
                "field 'outline.tolerance': must be at least 0"},
        BadFile{"UnknownOutlineKey", R"({"outline": {"smooth": true}})",
                "field 'outline.smooth': unknown key"},
        BadFile{"OutlineNotAnObject", R"({"outline": 1})", "field 'outline': expected {"},
        BadFile{"UnknownKey", R"({"pivots": [0, 0]})", "field 'pivots': unknown key"}),
    [](const testing::TestParamInfo<BadFile>& info) { return info.param.name; });

TEST_F(RenderAssetsTest, UnreadablePictureIsAnErrorNamingTheFile) {
  built.Write("textures/broken.png", "not a picture");
  EXPECT_EQ(Load<engine::Texture>("textures/broken.png"), nullptr);
  EXPECT_TRUE(HasError("textures/broken.png: Cannot load texture")) << Errors();
  // Load() has emptied the error list, so the second check proves that asking for a sprite reports
  // the unreadable picture by itself, even after the texture load has already failed.
  EXPECT_EQ(Load<engine::Sprite>("textures/broken.png"), nullptr);
  EXPECT_TRUE(HasError("textures/broken.png: Cannot load texture")) << Errors();
}

TEST_F(RenderAssetsTest, RenderTextureFileIsOneObjectAsTextureAndAsRenderTexture) {
  // The file is requested as a plain Texture first and as a RenderTexture second. Both must be one
  // object, so the type asked for first may not decide what is created.
  content.Write("render_textures/rt.json", R"({"width": 16, "height": 8, "format": "R8"})");
  auto asTexture = Load<engine::Texture>("render_textures/rt.json");
  auto asTarget = Load<engine::RenderTexture>("render_textures/rt.json");
  ASSERT_NE(asTarget, nullptr) << Errors();
  EXPECT_EQ(asTexture, asTarget);
  EXPECT_EQ(asTarget->Format(), engine::TextureFormat::R8);

  const BadFile bad[] = {
      {"NoHeight", R"({"width": 16})", "field 'height': missing"},
      {"ZeroWidth", R"({"width": 0, "height": 8})", "field 'width': must be from 1 to"},
      {"HugeWidth", R"({"width": 1000000, "height": 8})", "field 'width': must be from 1 to"},
      {"FractionalWidth", R"({"width": 1.5, "height": 8})", "field 'width': expected a whole number"},
      {"UnknownFormat", R"({"width": 4, "height": 4, "format": "RGB565"})",
       "field 'format': 'RGB565' is not a TextureFormat"},
  };
  // Every row gets its own path from its name, so no row can meet a result left by another. EXPECT
  // is used instead of ASSERT so that one failing row does not hide the rest.
  for (const BadFile& b : bad) {
    const std::string path = std::string("render_textures/") + b.name + ".json";
    content.Write(path, b.text);
    EXPECT_EQ(Load<engine::RenderTexture>(path), nullptr) << b.name;
    EXPECT_TRUE(HasError(path + ": " + b.error)) << b.name << "\n" << Errors();
  }
}

TEST_F(RenderAssetsTest, MeshFromASpriteIsTheQuadTheSpriteCovers) {
  built.WritePng("textures/quad.png", 40, 20, {255, 255, 255, 255});
  // The rect is the middle 20 pixels of a picture 40 wide. Its pivot is 0.25 x 20 = 5 pixels from
  // the left, so x runs from -5 / 20 = -0.25 to 15 / 20 = 0.75, and y from 0 to 20 / 20 = 1.
  content.Write("art/quad.sprite.json",
                R"({"pivot": [0.25, 0], "pixelsPerUnit": 20, "rect": [10, 0, 20, 20]})");
  auto mesh = Load<engine::Mesh>("textures/quad.png");
  ASSERT_NE(mesh, nullptr) << Errors();
  EXPECT_EQ(mesh->vertices(),
            (std::vector<engine::Vec3>{{-0.25f, 0, 0}, {0.75f, 0, 0}, {0.75f, 1, 0}, {-0.25f, 1, 0}}));
  // Texture coordinates are fractions of the whole picture, not of the rect: 10 / 40 = 0.25 and 30
  // / 40 = 0.75.
  EXPECT_EQ(mesh->uv(), (std::vector<Vec2>{{0.25f, 0}, {0.75f, 0}, {0.75f, 1}, {0.25f, 1}}));
  // Two triangles share the diagonal from corner 0 to corner 2, both wound counter-clockwise.
  EXPECT_EQ(mesh->triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

// ---------------------------------------------------------------- shared and own materials

TEST_F(RenderAssetsTest, ChangingOneRenderersMaterialLeavesTheOthersThatShareItAlone) {
  built.WritePng("textures/white.png", 100, 100, {255, 255, 255, 255});
  content.Write("materials/shared.json", R"({"shader": "sprite", "properties": {"_Color": [0, 0, 1, 1]}})");
  auto shared = Load<engine::Material>("materials/shared.json");
  auto sprite = Load<engine::Sprite>("textures/white.png");
  ASSERT_TRUE(shared && sprite) << Errors();

  engine::Runtime rt;
  auto* cameraObject = rt.scene().CreateGameObject("Main Camera");
  cameraObject->SetTag(engine::Camera::kMainCameraTag);
  auto* camera = cameraObject->AddComponent<engine::Camera>();
  // Half the view height is 11.7 units, so 23.4 units fill 2340 pixels, or 100 pixels a unit. The
  // tiles, one unit wide at x 0 and 2, land around pixel columns 540 and 740 without touching.
  camera->SetOrthographicSize(11.7f);
  camera->SetBackgroundColor(Color::Black());
  engine::SpriteRenderer* renderers[2];
  for (int i = 0; i < 2; ++i) {
    auto* go = rt.scene().CreateGameObject("Tile");
    go->transform().SetPosition({i * 2.0f, 0, 0});
    renderers[i] = go->AddComponent<engine::SpriteRenderer>();
    renderers[i]->SetSprite(sprite);
    renderers[i]->SetSharedMaterial(shared);
  }

  // material() gives the renderer its own copy on first use and returns that copy afterwards,
  // while sharedMaterial() reads without copying. That is why the untouched second renderer is
  // checked through sharedMaterial(): calling material() on it would make a copy.
  std::shared_ptr<engine::Material> own = renderers[0]->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, shared);
  EXPECT_EQ(renderers[0]->material(), own);  // made once
  own->SetColor(Color(1, 0, 0, 1));
  EXPECT_EQ(shared->GetColor(), Color(0, 0, 1, 1));
  EXPECT_EQ(renderers[1]->sharedMaterial(), shared);

  engine::RenderSystem::RenderFrame();
  const engine::Image image = display().Screen()->ReadPixels();
  EXPECT_EQ(image.At(540, 1170), rubout_test::Rgba(255, 0, 0, 255));  // world (0, 0)
  EXPECT_EQ(image.At(740, 1170), rubout_test::Rgba(0, 0, 255, 255));  // world (2, 0)

  // Given a shared material again, the next change copies afresh.
  renderers[0]->SetSharedMaterial(shared);
  EXPECT_EQ(renderers[0]->sharedMaterial(), shared);
  EXPECT_NE(renderers[0]->material(), shared);

  // Without any material a sprite renderer's own copy starts from its built-in sprite material.
  auto* bare = rt.scene().CreateGameObject("Bare")->AddComponent<engine::SpriteRenderer>();
  ASSERT_NE(bare->material(), nullptr);
  EXPECT_EQ(bare->material()->GetShader()->Name(), "sprite");
}

}  // namespace
