/*
 * Renders the water effect through real GL and checks pixels, both on the screen and in the water
 * picture behind it. The water camera draws the parts on the Water layer into a screen-sized
 * texture, the blur softens them, and the body's screen-covering sprite shows the result as fill
 * and outline. Drawing tests make the renderer first, then a body, and then pass the renderer's
 * material and texture to Init. The template tests load the same wiring from JSON and expect bad
 * blur fields to be refused.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_system.h"
#include "engine/assets/template.h"
#include "engine/core/layers.h"
#include "engine/core/runtime.h"
#include "engine/engine_components.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/render_texture_pool.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/blur_controller.h"
#include "game/geometry/fluid_component.h"
#include "game/geometry/fluid_renderer.h"
#include "game/geometry/geometry_components.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/content_dir.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr int kWaterLayer = 4;
const Color kFill(0, 0, 1, 1);
const Color kOutline(1, 1, 1, 1);

std::shared_ptr<engine::Texture> Opaque(int side) {
  std::vector<uint8_t> pixels(static_cast<size_t>(side * side * 4), 255);
  return engine::Texture::FromPixels(side, side, pixels, "drop", engine::FilterMode::Point);
}

// World point -> logical pixel with the game's main camera at the origin.
std::array<int, 2> PixelOf(Vec2 world) {
  // Logical pixels count upwards from the bottom left: (1, 2) becomes (640, 1370).
  return {static_cast<int>(540 + world.x * 100), static_cast<int>(1170 + world.y * 100)};
}

// The game's water set-up: a main camera that does not see "Water", a water camera that sees only
// it, with its blur pass, and the renderer made the way the composition makes it (fields before
// it wakes).
class FluidRenderTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    // Layer names are static state that outlives a test, so TearDown resets them. The name has to
    // be set before a body's Init, which moves the parts to this layer.
    engine::Layers::SetName(kWaterLayer, "Water");
    GameObject* main = runtime.scene().CreateGameObject("Main Camera");
    main->SetTag(engine::Camera::kMainCameraTag);
    mainCam = main->AddComponent<engine::Camera>();
    mainCam->SetOrthographicSize(11.7f);
    mainCam->SetBackgroundColor(Color::Black());
    mainCam->SetCullingMask(~(1u << kWaterLayer));
  }
  void TearDown() override { engine::Layers::ResetNames(); }

  // The renderer on its own object, or (as the game's template has it) on the camera's.
  FluidRenderer* MakeRenderer(int iterations = 3, engine::Rect camRect = {0, 0, 1, 1},
                              bool onCamera = false) {
    // Lasts until the function returns, so the blur and the renderer wake with their fields set.
    // The water texture is therefore something for the caller to ask for, not for code in here.
    engine::Runtime::AwakeSuspension hold(runtime);
    GameObject* cam = runtime.scene().CreateGameObject("FluidCamera");
    fluidCam = cam->AddComponent<engine::Camera>();
    fluidCam->SetOrthographicSize(11.7f);
    fluidCam->SetBackgroundColor(Color::Clear());
    fluidCam->SetCullingMask(1u << kWaterLayer);
    fluidCam->SetRect(camRect);
    blur = cam->AddComponent<BlurController>();
    blur->iterations = iterations;
    FluidRenderer* renderer =
        (onCamera ? cam : runtime.scene().CreateGameObject("FluidRenderer"))->AddComponent<FluidRenderer>();
    // MakeRenderer may be called several times in one test; fluidCam and blur then refer to the
    // newest set-up.
    renderer->fluidCam = fluidCam;
    renderer->_blurController = blur;
    renderer->fluidMat = engine::Material::FromShader(engine::builtin_shader::kWater);
    return renderer;
  }

  // A water body at `at` with a 2 x 2 unit block of water at `drop` (world) under it.
  FluidComponent* MakeBody(Vec3 at, Vec2 drop) {
    GameObject* body = runtime.scene().CreateGameObject("Water");
    body->transform().SetPosition(at);
    // Left without a sprite: Init supplies one that covers the screen. The colours below must be
    // set before Init, which copies them into the body's material.
    body->AddComponent<engine::SpriteRenderer>();
    auto* fluid = body->AddComponent<FluidComponent>();
    fluid->MainColor = kFill;
    fluid->SideColor = kOutline;
    GameObject* part = runtime.scene().CreateGameObject("Drop", body);
    part->transform().SetPosition({drop.x, drop.y, 0});
    part->AddComponent<engine::SpriteRenderer>()->SetSprite(
        engine::Sprite::Create(Opaque(200), {0, 0, 200, 200}));
    return fluid;
  }

  engine::Image Frame() {
    // Draws directly instead of running a runtime frame, so no update gets between a test's change
    // and the picture it reads back.
    engine::RenderSystem::RenderFrame();
    return display().Screen()->ReadPixels();
  }

  // The screen and water picture just drawn are the ones every pass drawn everywhere makes.
  void ExpectAFullRedrawMatches(const FluidRenderer& renderer, const engine::Image& screen,
                                const engine::Image& water) {
    // Call this after reading back both pictures, because it draws a new frame over them. It also
    // raises the camera's render count, so compare that first. The switch is static and goes back
    // to true before the checks, whatever they find.
    engine::RenderSystem::SetSkipUnchangedPasses(false);
    const engine::Image fullScreen = Frame();
    const engine::Image fullWater = renderer.FluidRenderTexture()->ReadPixels();
    engine::RenderSystem::SetSkipUnchangedPasses(true);
    EXPECT_TRUE(screen.rgba == fullScreen.rgba);
    EXPECT_TRUE(water.rgba == fullWater.rgba);
  }

  engine::Runtime runtime;
  engine::Camera* mainCam = nullptr;
  engine::Camera* fluidCam = nullptr;
  BlurController* blur = nullptr;
};

TEST_F(FluidRenderTest, WaterShowsFilledWithAnOutlineWhereItsPartsAreAndNowhereElse) {
  FluidRenderer* renderer = MakeRenderer();
  ASSERT_TRUE(renderer->FluidRenderTexture());
  // The body sits away from the centre: its sprite must still line up with the screen.
  const Vec2 drop{1, 2};
  FluidComponent* fluid = MakeBody({2, -3, 0}, drop);
  fluid->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
  renderer->SetState(true);

  const engine::Image screen = Frame();
  // The drop's centre is pixel (640, 1370) and its block spans 540 to 740 across. The probe at cx
  // + 250 is 150 pixels beyond the block's edge, which must be further than the blur spreads
  // visible water.
  const auto [cx, cy] = PixelOf(drop);
  EXPECT_EQ(screen.At(cx, cy), rubout_test::Rgba(0, 0, 255, 255));
  EXPECT_EQ(screen.At(100, 100), rubout_test::Rgba(0, 0, 0, 255));
  EXPECT_EQ(screen.At(cx + 250, cy), rubout_test::Rgba(0, 0, 0, 255));
  // Outward from the middle: fill, then an outline band, then the background, in that order.
  int firstOutline = -1, firstBackground = -1;
  for (int x = cx; x < cx + 250; ++x) {
    const auto p = screen.At(x, cy);
    if (p == rubout_test::Rgba(255, 255, 255, 255) && firstOutline < 0) firstOutline = x;
    if (p == rubout_test::Rgba(0, 0, 0, 255) && firstBackground < 0) firstBackground = x;
  }
  // Both positions start at -1, so a missing outline fails here and a missing background fails in
  // the next line. The block's unblurred edge is at cx + 100; the fill has to reach more than
  // halfway there.
  ASSERT_GT(firstOutline, cx + 50);
  EXPECT_GT(firstBackground, firstOutline);
  // Every scratch texture of the blur went back to the pool.
  EXPECT_EQ(engine::RenderTexturePool::Shared().InUseCount(), 0);
}

TEST_F(FluidRenderTest, FarApartDropsAreBlurredAndShownOnlyAroundEach) {
  FluidRenderer* renderer = MakeRenderer(3, {0, 0, 1, 1}, true);
  const Vec2 low{-3, -8}, high{3, 8};
  FluidComponent* fluid = MakeBody({0, 0, 0}, low);
  GameObject* other = runtime.scene().CreateGameObject("Drop", fluid->gameObject());
  other->transform().SetPosition({high.x, high.y, 0});
  other->AddComponent<engine::SpriteRenderer>()->SetSprite(
      engine::Sprite::Create(Opaque(200), {0, 0, 200, 200}));
  fluid->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
  renderer->SetState(true);

  const engine::Image screen = Frame();
  const engine::Image water = renderer->FluidRenderTexture()->ReadPixels();
  // The sprite spans the whole screen, but these world-space boxes limit where it is drawn. They
  // must cover both drops and still leave out the middle. A single box round both drops would
  // contain (0, 0) and fail.
  const auto& regions = fluid->spriteRenderer()->drawRegions();
  ASSERT_TRUE(regions);
  auto covered = [&](Vec2 p) {
    for (const engine::Bounds& b : *regions) {
      if (p.x >= b.min().x && p.x <= b.max().x && p.y >= b.min().y && p.y <= b.max().y) return true;
    }
    return false;
  };
  EXPECT_TRUE(covered(low));
  EXPECT_TRUE(covered(high));
  EXPECT_FALSE(covered({0, 0})) << "the empty middle between the drops is drawn";
  for (Vec2 drop : {low, high}) {
    const auto [x, y] = PixelOf(drop);
    EXPECT_EQ(screen.At(x, y), rubout_test::Rgba(0, 0, 255, 255));
  }

  // Limiting the draw to regions must not cost a pixel: a box too tight for the blurred edge would
  // show up as a difference here.
  ExpectAFullRedrawMatches(*renderer, screen, water);
}

TEST_F(FluidRenderTest, EachBodyColoursItsOwnCopyOfTheWaterMaterial) {
  FluidRenderer* renderer = MakeRenderer();
  FluidComponent* fluid = MakeBody({2, -3, 0}, {0, 0});
  fluid->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
  engine::SpriteRenderer* sprite = fluid->spriteRenderer();
  ASSERT_TRUE(sprite);
  const auto& material = sprite->sharedMaterial();
  ASSERT_TRUE(material);
  EXPECT_NE(material, renderer->FluidMaterial());
  // The shared material must stay as it was. If Init wrote to it instead of to a copy, a second
  // body would overwrite the colours of the first.
  EXPECT_FALSE(renderer->FluidMaterial()->HasProperty("_RenderTex"));
  EXPECT_EQ(material->GetTexture("_RenderTex"), renderer->FluidRenderTexture());
  EXPECT_EQ(material->GetColor("_Color"), kFill);
  EXPECT_EQ(material->GetColor("_StrokeColor"), kOutline);
  EXPECT_FLOAT_EQ(material->GetFloat("_Cutoff"), 0.22f);
  EXPECT_EQ(sprite->color(), kFill);
  // The sprite covers the screen: 1080 x 2340 pixels at 100 a unit, pivot where the body is on it.
  const engine::Bounds b = sprite->bounds();
  // The body stands at (2, -3) and the sprite still has to run from -5.4 to 5.4 and from -11.7 to
  // 11.7. That needs a pivot of (2 + 5.4) / 10.8, about 0.685, across and (-3 + 11.7) / 23.4,
  // about 0.372, up; a centred pivot would shift the water by the body's offset.
  EXPECT_NEAR(b.min().x, -5.4f, 1e-4f);
  EXPECT_NEAR(b.min().y, -11.7f, 1e-4f);
  EXPECT_NEAR(b.max().x, 5.4f, 1e-4f);
  EXPECT_NEAR(b.max().y, 11.7f, 1e-4f);
}

TEST_F(FluidRenderTest, ThePartsGoOnTheWaterLayerInactiveOnesTooAndTheBodyStaysOnDefault) {
  FluidRenderer* renderer = MakeRenderer();
  FluidComponent* fluid = MakeBody({0, 0, 0}, {0, 0});
  GameObject* body = fluid->gameObject();
  body->SetLayer(kWaterLayer);  // wherever the template put it
  // A child of an inactive child checks that Init walks the whole subtree. A part missed while
  // inactive would be on the wrong layer once switched on, and the water camera would not draw it.
  GameObject* later = runtime.scene().CreateGameObject("Later", body);
  GameObject* deep = runtime.scene().CreateGameObject("Deep", later);
  later->SetActive(false);
  fluid->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
  // The main camera does not see the Water layer, so a body left there would never show its water
  // on the screen.
  EXPECT_EQ(body->layer(), 0);
  EXPECT_EQ(body->Find("Drop")->layer(), kWaterLayer);
  EXPECT_EQ(later->layer(), kWaterLayer);
  EXPECT_EQ(deep->layer(), kWaterLayer);
  later->SetActive(true);
  EXPECT_EQ(deep->layer(), kWaterLayer);
}

TEST_F(FluidRenderTest, TheWaterPictureIsScreenSizedWhateverTheCameraCovers) {
  for (engine::Rect rect :
       {engine::Rect{0, 0, 1, 1}, engine::Rect{0, 0, 0.5f, 0.5f}, engine::Rect{0.25f, 0, 0.5f, 1}}) {
    // A texture sized by the camera's rectangle would be 540 x 1170 in the second case. The body's
    // sprite covers the full screen, so the picture must keep the full 1080 x 2340 to line up with
    // it.
    FluidRenderer* renderer = MakeRenderer(3, rect);
    const auto& texture = renderer->FluidRenderTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->Width(), 1080);
    EXPECT_EQ(texture->Height(), 2340);
    EXPECT_EQ(texture->Format(), engine::TextureFormat::RGBA8);
    EXPECT_EQ(fluidCam->targetTexture(), texture);
    EXPECT_EQ(blur->renderTexture, texture);
  }
}

TEST_F(FluidRenderTest, LevelsWithoutWaterSwitchTheCameraAndTheBlurOff) {
  FluidRenderer* renderer = MakeRenderer();
  const Vec2 drop{0, 0};
  FluidComponent* fluid = MakeBody({0, 0, 0}, drop);
  fluid->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
  const auto [cx, cy] = PixelOf(drop);
  // Structured bindings cannot be captured directly in C++17, so cx and cy are copied through
  // init-captures. The texture is read anew on each call, which makes the lambda usable before and
  // after a state change.
  auto alphaAtDrop = [&, cx = cx, cy = cy] {
    return renderer->FluidRenderTexture()->ReadPixels().At(cx, cy)[3];
  };

  renderer->SetState(false);
  EXPECT_FALSE(fluidCam->enabled());
  EXPECT_FALSE(blur->enabled());
  Frame();
  EXPECT_EQ(alphaAtDrop(), 0);  // nothing drew into the picture

  renderer->SetState(true);
  EXPECT_TRUE(fluidCam->enabled());
  EXPECT_TRUE(blur->enabled());
  Frame();
  // Switching back on must be enough by itself: the body is not initialised again and the drop has
  // not moved.
  EXPECT_EQ(alphaAtDrop(), 255);
}

TEST_F(FluidRenderTest, StillWaterIsNotRedrawnAndEveryPictureMatchesAFullRedraw) {
  FluidRenderer* renderer = MakeRenderer(2, {0, 0, 1, 1}, true);
  // Off the centre, so the body's sprite and the picture line up only through the pivot.
  FluidComponent* fluid = MakeBody({2, -3, 0}, {1, 2});
  fluid->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
  renderer->SetState(true);
  GameObject* drop = fluid->gameObject()->Find("Drop");
  auto* dropSprite = drop->GetComponent<engine::SpriteRenderer>();

  // Each change, then the picture drawn with the savings next to one drawn with every pass.
  struct Step {
    const char* what;
    std::function<void()> change;
    // Whether the water camera must render again after the change. Hiding the drop counts, since
    // the old water has to be wiped; the step after it then finds nothing to do.
    bool redrawn;
  };
  const std::vector<Step> steps = {
      {"first frame", [] {}, true},
      {"nothing moved", [] {}, false},
      {"the drop moved",
       [&] {
         drop->transform().SetPosition({1.5f, 2, 0});
       },
       true},
      {"still again", [] {}, false},
      {"the drop turned", [&] { drop->transform().SetRotation(30); }, true},
      {"the drop changed colour", [&] { dropSprite->SetColor(Color(1, 1, 1, 0.5f)); }, true},
      {"half off the screen",
       [&] {
         // Changes add up from step to step: the drop still has its 30 degree turn and
         // half-transparent colour. Centred at (5.2, 11.5), it reaches past the right edge at 5.4
         // and the top edge at 11.7, so the picture is tested where drawing is cut off by the
         // screen.
         drop->transform().SetPosition({5.2f, 11.5f, 0});
       },
       true},
      {"no water on screen", [&] { drop->SetActive(false); }, true},
      {"still none", [] {}, false},
      {"back", [&] { drop->SetActive(true); }, true},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Read again in each step, because the full redraw that ended the previous one raised the
    // count too. That forced redraw must not itself count as a change, or the still steps would
    // fail.
    const std::uint64_t renders = fluidCam->renderCount();
    const engine::Image screen = Frame();
    const engine::Image water = renderer->FluidRenderTexture()->ReadPixels();
    EXPECT_EQ(fluidCam->renderCount(), renders + (step.redrawn ? 1 : 0));
    ExpectAFullRedrawMatches(*renderer, screen, water);
  }
  EXPECT_EQ(engine::RenderTexturePool::Shared().InUseCount(), 0);
}

// Width in texels of the soft edge of the water picture along one row: more passes, wider edge.
TEST_F(FluidRenderTest, EachBlurPassWidensTheSoftEdge) {
  // Starting at -1 lets the run without blur pass with no soft texels at all; after that, each run
  // must beat the one before.
  int previous = -1;
  for (int iterations : {0, 1, 3}) {
    SCOPED_TRACE("iterations " + std::to_string(iterations));
    FluidRenderer* renderer = MakeRenderer(iterations);
    MakeBody({0, 0, 0}, {0, 0})->Init(mainCam, renderer->FluidMaterial(), renderer->FluidRenderTexture());
    renderer->SetState(true);
    Frame();
    const engine::Image picture = renderer->FluidRenderTexture()->ReadPixels();
    EXPECT_EQ(picture.At(540, 1170)[3], 255);
    int soft = 0;
    // Walks from the drop's centre to the right edge of the picture and counts alpha values from 3
    // to 252. The small margins at both ends keep nearly clear and nearly solid texels from
    // counting as edge.
    for (int x = 540; x < 1080; ++x) {
      const int a = picture.At(x, 1170)[3];
      if (a > 2 && a < 253) ++soft;
    }
    EXPECT_GT(soft, previous);
    previous = soft;
    // Only the newest set-up draws.
    renderer->SetState(false);
    fluidCam->gameObject()->SetActive(false);
    renderer->gameObject()->SetActive(false);
    // Bodies from earlier rounds are still in the scene, and their drops are on the layer the next
    // water camera sees.
    for (auto* f : runtime.scene().FindObjectsOfType<FluidComponent>()) f->gameObject()->SetActive(false);
  }
}

// The water renderer as its template makes it, with the checks on the blur's fields.
class FluidTemplateTest : public FluidRenderTest {
 protected:
  // Runs once for the suite, after the base's own set-up. The type names in the JSON can be
  // resolved only when the components are registered.
  static void SetUpTestSuite() {
    FluidRenderTest::SetUpTestSuite();
    engine::RegisterEngineComponents();
    RegisterGeometryComponents();
  }
  void SetUp() override {
    FluidRenderTest::SetUp();
    content.Write("materials/water.json", R"({"shader": "water"})");
  }
  // The fields are pasted straight after the blur's type entry, so the argument must be empty or
  // start with a comma. References such as "@FluidCamera:Camera" name an object in the template
  // and the component wanted on it.
  static std::string Gameplay(const std::string& blurFields) {
    return R"({"name": "Water", "children": [
      {"name": "FluidCamera", "components": [
        {"type": "Camera", "orthographicSize": 11.7, "cullingMask": ["Water"], "backgroundColor": [0, 0, 0, 0]},
        {"type": "BlurController")" +
           blurFields + R"(}]},
      {"name": "FluidRenderer", "components": [{"type": "FluidRenderer", "fluidCam": "@FluidCamera:Camera",
        "_blurController": "@FluidCamera:BlurController", "fluidMat": "materials/water.json"}]},
      {"name": "Body", "components": [{"type": "SpriteRenderer"},
        {"type": "FluidComponent", "MainColor": [0, 0.5, 1, 1], "SideColor": [1, 1, 1, 1]}]}]})";
  }
  std::string Errors() const {
    std::string all;
    for (const auto& e : errors) all += e + "\n";
    return all;
  }

  rubout_test::ContentDir content;
  // Declared after content because its initialiser takes the path from it.
  engine::AssetSystem assets{{content.path()}};
  std::vector<std::string> errors;
};

TEST_F(FluidTemplateTest, TheTemplateWiresTheCameraBlurAndMaterial) {
  auto t = engine::Template::FromText(Gameplay(R"(, "iterations": 1, "blurSpread": 0.8)"),
                                      "gameplay/water.json", &assets, errors);
  ASSERT_TRUE(t) << Errors();
  GameObject* root = t->Instantiate();
  auto* renderer = root->Find("FluidRenderer")->GetComponent<FluidRenderer>();
  auto* camera = root->Find("FluidCamera")->GetComponent<engine::Camera>();
  auto* blurPass = root->Find("FluidCamera")->GetComponent<BlurController>();
  auto* fluid = root->Find("Body")->GetComponent<FluidComponent>();
  EXPECT_EQ(renderer->fluidCam.get(), camera);
  EXPECT_EQ(renderer->_blurController.get(), blurPass);
  ASSERT_TRUE(renderer->FluidMaterial());
  EXPECT_EQ(blurPass->iterations, 1);
  EXPECT_FLOAT_EQ(blurPass->SpreadOf(1), 1.3f);
  EXPECT_EQ(fluid->MainColor, Color(0, 0.5f, 1, 1));
  EXPECT_EQ(camera->targetTexture(), renderer->FluidRenderTexture());
  EXPECT_EQ(blurPass->renderTexture, renderer->FluidRenderTexture());
}

TEST_F(FluidTemplateTest, BadBlurFieldsAreLoadErrorsNamingTheField) {
  struct Case {
    const char* fields;
    const char* fragment;
  };
  for (const Case& c :
       {Case{R"(, "iterations": -1)", "iterations"}, Case{R"(, "blurSpread": -0.5)", "blurSpread"},
        Case{R"(, "blurShader": "nope")", "blurShader"}}) {
    SCOPED_TRACE(c.fields);
    // The list is shared by all cases; without the clear, an error from an earlier case could
    // satisfy a later one.
    errors.clear();
    EXPECT_FALSE(engine::Template::FromText(Gameplay(c.fields), "gameplay/water.json", &assets, errors));
    const std::string all = Errors();
    EXPECT_NE(all.find(c.fragment), std::string::npos) << all;
    EXPECT_NE(all.find("gameplay/water.json"), std::string::npos) << all;
    EXPECT_NE(all.find("FluidCamera"), std::string::npos) << all;
  }
}

}  // namespace
