/*
 * Runs the erase mask through real GL frames and checks it by reading texels back. The erasing
 * camera draws a red marker into its camera texture during one frame's render, and the next
 * frame's late update folds that texture into an R8 mask, which hides the covered part of an
 * erasable picture. The fixture's tests therefore count frames: one to draw, one more to fold. The
 * tests at the end leave the mask alone and check how world bounds become screen fractions on a
 * material.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/shader_tools.h"
#include "game/level/level_service.h"
#include "tests/engine/render/gl_test_support.h"

namespace {

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Vec3;
namespace shader = engine::builtin_shader;

constexpr int kEraseLayer = 9;

std::shared_ptr<engine::Texture> Solid(std::array<uint8_t, 4> rgba) {
  std::vector<uint8_t> pixels;
  for (int i = 0; i < 100 * 100; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
  return engine::Texture::FromPixels(100, 100, pixels, "solid", engine::FilterMode::Point);
}

// The game's erase set-up: a main camera that does not see the erase layer, an erasing camera that
// sees only it, a red marker standing in for the eraser's particles, and the mask component.
class ErasingRenderTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    runtime.renderPhase = [] { engine::RenderSystem::RenderFrame(); };
    GameObject* main = runtime.scene().CreateGameObject("Main Camera");
    main->SetTag(engine::Camera::kMainCameraTag);
    mainCam = main->AddComponent<engine::Camera>();
    mainCam->SetOrthographicSize(11.7f);
    mainCam->SetBackgroundColor(Color(0, 0, 1, 1));
    // The two culling masks are complements: bit 9 is cleared here and is the only bit set on the
    // erasing camera. The marker thus reaches the mask but not the screen, so a blue screen pixel
    // means the background shows through, not that the marker was drawn there.
    mainCam->SetCullingMask(~(1u << kEraseLayer));
    mainCam->SetDepth(1);

    GameObject* cam = runtime.scene().CreateGameObject("Erasing Camera");
    erasingCam = cam->AddComponent<engine::Camera>();
    erasingCam->SetOrthographicSize(11.7f);
    erasingCam->SetBackgroundColor(Color::Clear());
    erasingCam->SetCullingMask(1u << kEraseLayer);

    marker = runtime.scene().CreateGameObject("Marker");
    marker->SetLayer(kEraseLayer);
    auto* sprite = marker->AddComponent<engine::SpriteRenderer>();
    sprite->SetSprite(engine::Sprite::Create(Solid({255, 0, 0, 255}), {0, 0, 100, 100}));

    // A component wakes inside AddComponent, as the missing-camera test relies on. Holding that
    // back until SetUp ends lets ErasingRender wake with its camera, materials and level service
    // already set.
    engine::Runtime::AwakeSuspension hold(runtime);
    GameObject* go = runtime.scene().CreateGameObject("ErasingRender");
    render = go->AddComponent<ErasingRender>();
    render->erasingCam = erasingCam;
    render->spritesDefaultMat = Material::FromShader(shader::kSprite);
    render->copyMat = Material::FromShader(shader::kMaskAccumulate);
    render->clearMat = Material::FromShader(shader::kMaskClear);
    render->targetErasableImageMat = Material::FromShader(shader::kErasablePicture);
    render->Construct(&levelService);
  }

  // Marked mask texels inside the logical-pixel box around world point p (1 unit = 100 px).
  int MarkedAround(engine::Vec2 p) {
    // The box is 80 pixels wide and the marker 100, so a 10 pixel margin on each side keeps
    // rounding at the marker's edge out of the count and a full hit is exactly 6400. For p = (-2,
    // 3) the centre is texel (340, 1470). The box must lie inside the mask, as nothing here clips
    // it.
    const engine::Image mask = render->ErasingResultTexture()->ReadPixels();
    const int cx = static_cast<int>(540 + p.x * 100), cy = static_cast<int>(1170 + p.y * 100);
    int n = 0;
    for (int y = cy - 40; y < cy + 40; ++y)
      for (int x = cx - 40; x < cx + 40; ++x) n += mask.At(x, y)[0] >= 128 ? 1 : 0;
    return n;
  }

  engine::Runtime runtime;
  Infrastructure::LevelService levelService;
  engine::Camera* mainCam = nullptr;
  engine::Camera* erasingCam = nullptr;
  GameObject* marker = nullptr;
  ErasingRender* render = nullptr;
};

TEST_F(ErasingRenderTest, MaskKeepsEveryFrameOfTheStrokeUntilCleared) {
  ASSERT_TRUE(render->ErasingResultTexture());
  EXPECT_EQ(erasingCam->targetTexture(), render->CameraTexture());
  EXPECT_EQ(render->ErasingResultTexture()->Format(), engine::TextureFormat::R8);
  EXPECT_EQ(render->ErasingResultTexture()->Filter(), engine::FilterMode::Point);
  EXPECT_EQ(render->ErasingResultTexture()->Width(), 1080);
  EXPECT_EQ(render->ErasingResultTexture()->Height(), 2340);

  // The camera texture holds just the latest frame, so finding both positions in the mask at the
  // end proves that folds add up instead of replacing each other.
  const engine::Vec2 a{-2, 3}, b{2, -4};
  marker->transform().SetPosition({a.x, a.y, 0});
  runtime.RunFrames(2);  // drawn in the first frame's render, folded in the second's late update
  marker->transform().SetPosition({b.x, b.y, 0});
  runtime.RunFrames(2);
  EXPECT_EQ(MarkedAround(a), 80 * 80);
  EXPECT_EQ(MarkedAround(b), 80 * 80);

  render->Clear();
  EXPECT_EQ(MarkedAround(a), 0);
  EXPECT_EQ(MarkedAround(b), 0);
  // The camera texture was wiped too, so the next fold brings nothing of the old frame back.
  marker->SetActive(false);
  // One frame is enough: its late update folds before its render, so a stroke that Clear had left
  // in the camera texture would be back in the mask by now.
  runtime.RunFrame();
  EXPECT_EQ(MarkedAround(b), 0);

  marker->SetActive(true);
  runtime.RunFrames(2);
  EXPECT_EQ(MarkedAround(b), 80 * 80);
  levelService.OnResetDataBetweenLevels.Raise();
  EXPECT_EQ(MarkedAround(b), 0);
}

TEST_F(ErasingRenderTest, FoldsAndClearsOnlyWhatTheBrushDrewAndMakesTheSameMask) {
  // One stroke history, played with every pass run every frame and with the idle ones left out;
  // the mask must come out the same after every step.
  auto play = [&](bool skip) {
    // The switch is static and outlives the fixture, hence the return to true at the end of the
    // lambda.
    engine::RenderSystem::SetSkipUnchangedPasses(skip);
    std::vector<std::vector<uint8_t>> masks;
    auto snapshot = [&] { masks.push_back(render->ErasingResultTexture()->ReadPixels().rgba); };
    marker->SetActive(false);
    render->Clear();
    runtime.RunFrames(2);
    snapshot();
    marker->transform().SetPosition({-2, 3, 0});
    marker->SetActive(true);
    runtime.RunFrames(3);  // held still: drawn every frame
    snapshot();
    marker->SetActive(false);  // lifted without a clear: the mask stays
    runtime.RunFrames(3);
    snapshot();
    marker->transform().SetPosition({2, -4, 0});
    marker->SetActive(true);
    // One frame draws the marker but does not fold it, so Clear has to drop that pending draw as
    // well as the mask. The marker is still active, and the next two frames draw and fold it
    // afresh: this snapshot holds the block at (2, -4) without the earlier one at (-2, 3).
    runtime.RunFrame();
    render->Clear();  // cleared between the draw and its fold
    runtime.RunFrames(2);
    snapshot();
    marker->SetActive(false);
    runtime.RunFrame();
    levelService.OnResetDataBetweenLevels.Raise();
    runtime.RunFrames(2);
    snapshot();
    engine::RenderSystem::SetSkipUnchangedPasses(true);
    return masks;
  };
  const auto everyPass = play(false);
  const auto idleLeftOut = play(true);
  ASSERT_EQ(everyPass.size(), idleLeftOut.size());
  for (size_t i = 0; i < everyPass.size(); ++i) EXPECT_TRUE(everyPass[i] == idleLeftOut[i]) << "step " << i;
  EXPECT_EQ(MarkedAround({2, -4}), 0);

  // Nothing on the erase layer and nothing else drawn: an idle frame and a clear of a blank mask
  // draw nothing at all; with every pass run, each frame folds once.
  const std::uint64_t before = engine::Graphics::DrawCount();
  runtime.RunFrames(3);
  render->Clear();
  EXPECT_EQ(engine::Graphics::DrawCount(), before);
  engine::RenderSystem::SetSkipUnchangedPasses(false);
  runtime.RunFrames(3);
  engine::RenderSystem::SetSkipUnchangedPasses(true);
  EXPECT_EQ(engine::Graphics::DrawCount(), before + 3);
}

TEST_F(ErasingRenderTest, OnTheErasingCameraARenderThatWouldOnlyWipeABlankTextureIsLeftOut) {
  // As the game's template has it: the mask component on the erasing camera's own object.
  render->gameObject()->SetActive(false);
  {
    engine::Runtime::AwakeSuspension hold(runtime);
    render = erasingCam->gameObject()->AddComponent<ErasingRender>();
    render->erasingCam = erasingCam;
    render->copyMat = Material::FromShader(shader::kMaskAccumulate);
    render->clearMat = Material::FromShader(shader::kMaskClear);
    render->targetErasableImageMat = Material::FromShader(shader::kErasablePicture);
    render->Construct(&levelService);
  }
  marker->SetActive(false);
  runtime.RunFrames(2);
  const std::uint64_t renders = erasingCam->renderCount();
  runtime.RunFrames(3);
  EXPECT_EQ(erasingCam->renderCount(), renders) << "nothing to draw into a blank texture";

  marker->transform().SetPosition({-2, 3, 0});
  marker->SetActive(true);
  runtime.RunFrames(2);
  EXPECT_EQ(erasingCam->renderCount(), renders + 2);
  EXPECT_EQ(MarkedAround({-2, 3}), 80 * 80);
  marker->SetActive(false);
  runtime.RunFrames(3);
  // Counts run on from the baseline: two frames with the marker made +2, the first frame after
  // hiding it wipes the texture for +3, and the other two are skipped. The mask keeps the stroke
  // because a frame folds before it renders.
  EXPECT_EQ(erasingCam->renderCount(), renders + 3) << "one render wipes the stroke, then none";
  EXPECT_EQ(MarkedAround({-2, 3}), 80 * 80);

  // Cleared between a draw and its fold: the camera's next render wipes the stale stroke.
  marker->SetActive(true);
  // This frame draws the marker for +4. The next one folds before it renders, so the fold must
  // ignore the stale stroke; its render then wipes the texture for +5, and the last two frames
  // have nothing left to do.
  runtime.RunFrame();
  render->Clear();
  marker->SetActive(false);
  runtime.RunFrames(3);
  EXPECT_EQ(erasingCam->renderCount(), renders + 5);
  EXPECT_EQ(MarkedAround({-2, 3}), 0);
}

TEST_F(ErasingRenderTest, ErasablePictureHidesWhatTheStrokeCovered) {
  // A green picture 4 x 4 units at the centre, its own copy of the erasable material.
  GameObject* picture = runtime.scene().CreateGameObject("Picture");
  auto* sprite = picture->AddComponent<engine::SpriteRenderer>();
  // 100 pixels at 25 a unit make 4 units, so the picture spans -2 to 2 on both axes. The marker
  // will cover 0.5 to 1.5, which leaves (-1, -1) untouched.
  sprite->SetSprite(engine::Sprite::Create(Solid({0, 255, 0, 255}), {0, 0, 100, 100}, {0.5f, 0.5f}, 25));
  // The rectangle written next belongs to this picture alone. Writing it to the component's own
  // material would change the source from which pictures take their copies.
  auto material = std::make_shared<Material>(*render->TargetErasableImageMat());
  ShaderTools::SetPosForShader(sprite->bounds(), material.get(), mainCam);
  sprite->SetSharedMaterial(material);

  marker->transform().SetPosition({1, 1, 0});
  runtime.RunFrames(3);
  const engine::Image screen = display().Screen()->ReadPixels();
  const float s = display().Scale();
  auto at = [&](float wx, float wy) {
    return screen.At(static_cast<int>((540 + wx * 100) * s), static_cast<int>((1170 + wy * 100) * s));
  };
  EXPECT_EQ(at(1, 1), rubout_test::Rgba(0, 0, 255, 255)) << "erased where the marker was";
  EXPECT_EQ(at(-1, -1), rubout_test::Rgba(0, 255, 0, 255)) << "whole elsewhere";

  render->Clear();
  marker->SetActive(false);
  runtime.RunFrames(2);
  const engine::Image after = display().Screen()->ReadPixels();
  EXPECT_EQ(after.At(static_cast<int>(640 * s), static_cast<int>(1270 * s)),
            rubout_test::Rgba(0, 255, 0, 255))
      << "whole again after the clear";
}

TEST_F(ErasingRenderTest, MissingCameraIsAnErrorAndTheMaskStaysOff) {
  // The capture has to exist before AddComponent, because the component wakes and logs its error
  // inside that call.
  engine::LogCapture log;
  GameObject* go = runtime.scene().CreateGameObject("Broken");
  auto* broken = go->AddComponent<ErasingRender>();
  EXPECT_TRUE(log.Contains("erasingCam", engine::LogLevel::Error));
  EXPECT_FALSE(broken->ErasingResultTexture());
  broken->Clear();
  runtime.RunFrame();  // late update with no textures does nothing
}

struct ScreenRectCase {
  const char* name;
  Vec3 center, size;
  engine::Vec4 min, max;
};

class SetPosForShaderTest : public testing::TestWithParam<ScreenRectCase> {};

TEST_P(SetPosForShaderTest, WritesTheScreenRectangleAsFractions) {
  const ScreenRectCase& c = GetParam();
  engine::Runtime runtime;
  GameObject* go = runtime.scene().CreateGameObject("Main Camera");
  auto* cam = go->AddComponent<engine::Camera>();
  cam->SetOrthographicSize(11.7f);
  Material material(nullptr);
  ShaderTools::SetPosForShader(engine::Bounds(c.center, c.size), &material, cam);
  const engine::Vec4 mn = material.GetVector("_MinPos"), mx = material.GetVector("_MaxPos");
  EXPECT_NEAR(mn.x, c.min.x, 1e-5f);
  EXPECT_NEAR(mn.y, c.min.y, 1e-5f);
  EXPECT_NEAR(mx.x, c.max.x, 1e-5f);
  EXPECT_NEAR(mx.y, c.max.y, 1e-5f);
  EXPECT_EQ(mn.z, 0);
  EXPECT_EQ(mx.w, 0);
}

// Expected values are (540 + x * 100) / 1080 and (1170 + y * 100) / 2340 at the box's corners. The
// centre case reaches from -1 to 1, hence 440 to 640 across. The last case sits on the screen's
// top left corner and spans -6.4 to -4.4 across, hence -100 to 100: fractions below 0 and above 1
// must come out unclamped.
INSTANTIATE_TEST_SUITE_P(
    Bounds, SetPosForShaderTest,
    testing::Values(
        ScreenRectCase{
            "centre", {0, 0, 0}, {2, 2, 0}, {440.f / 1080, 1070.f / 2340}, {640.f / 1080, 1270.f / 2340}},
        ScreenRectCase{"whole_screen", {0, 0, 0}, {10.8f, 23.4f, 0}, {0, 0}, {1, 1}},
        ScreenRectCase{"past_left_and_top",
                       {-5.4f, 11.7f, 0},
                       {2, 2, 0},
                       {-100.f / 1080, 2240.f / 2340},
                       {100.f / 1080, 2440.f / 2340}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetPosForShader, MissingMaterialOrCameraIsAnError) {
  engine::LogCapture log;
  ShaderTools::SetPosForShader(engine::Bounds(), nullptr, nullptr);
  EXPECT_TRUE(log.Contains("SetPosForShader", engine::LogLevel::Error));
}

}  // namespace
