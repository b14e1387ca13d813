/*
 * Renders UI canvases and compares the pixels read back from the screen. The fixture installs the
 * canvas renderer and supplies one canvas; tests add boxes, text or animation to it and then call
 * Frame, which runs a frame for layout before drawing. Render draws alone, for tests that must not
 * advance time. Coordinates are in pixels from the top left, on a black background.
 */
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_image.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/engine/ui/ui_test_support.h"

namespace {

using engine::Color;
using rubout_test::Rgba;

class CanvasDrawTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    engine::CanvasRenderer::Install();
    canvas = rubout_test::MakeCanvas(rt, "Canvas");
  }
  // The hook is set through a static call and would otherwise stay in place for later tests.
  void TearDown() override { engine::RenderSystem::SetCanvasHook(nullptr); }

  engine::UiImage* Box(engine::GameObject* parent, engine::Rect r, Color c) {
    auto* image = rubout_test::MakeImage(rt, "Box", parent, r)->GetComponent<engine::UiImage>();
    image->SetColor(c);
    return image;
  }
  engine::Image Frame() {
    rt.RunFrame();  // layout as a frame leaves it
    return Render();
  }
  // Draws the current state without running a frame, so animation clocks stand still.
  engine::Image Render() {
    engine::RenderSystem::RenderFrame();
    return display().Screen()->ReadPixels();
  }

  engine::Runtime rt;
  engine::GameObject* canvas = nullptr;
};

// Rectangles include their first pixel and exclude the one past their size: the red box at 100
// with width 200 covers 299 but not 300. The pixel (299,199) lies in both the red and the blue box
// and must be blue, and (290,190) lies in the green box too, yet stays blue because sort order
// counts before creation order.
TEST_F(CanvasDrawTest, ImagesCoverTheirRectanglesInCanvasOrder) {
  Box(canvas, {100, 100, 200, 100}, {1, 0, 0, 1});
  auto* top = rubout_test::MakeCanvas(rt, "Top", 1);
  Box(top, {250, 150, 100, 100}, {0, 0, 1, 1});
  // Drawn later in the lower canvas, yet under the canvas with the higher sort order.
  Box(canvas, {280, 180, 40, 40}, {0, 1, 0, 1});
  const engine::Image frame = Frame();
  struct Probe {
    int x, y;
    std::array<uint8_t, 4> rgba;
  };
  const Probe probes[] = {
      {100, 100, Rgba(255, 0, 0, 255)}, {299, 199, Rgba(0, 0, 255, 255)}, {200, 150, Rgba(255, 0, 0, 255)},
      {99, 150, Rgba(0, 0, 0, 255)},    {200, 200, Rgba(0, 0, 0, 255)},   {300, 120, Rgba(0, 0, 0, 255)},
      {290, 190, Rgba(0, 0, 255, 255)}, {349, 249, Rgba(0, 0, 255, 255)}, {350, 200, Rgba(0, 0, 0, 255)},
  };
  for (const Probe& p : probes) EXPECT_EQ(frame.At(p.x, p.y), p.rgba) << p.x << "," << p.y;
}

// The panel fills the screen and has no image, so only the fade of its child is measured. White at
// alpha 0.5 over black gives 127.5, and the tolerance of 2 absorbs rounding.
TEST_F(CanvasDrawTest, CanvasGroupAlphaFadesItsSubtree) {
  auto* panel = rt.scene().CreateGameObject("Panel", canvas);
  rubout_test::PlaceBox(panel, {0, 0, 1080, 2340});
  auto* group = panel->AddComponent<engine::CanvasGroup>();
  group->SetAlpha(0.5f);
  Box(panel, {100, 100, 100, 100}, {1, 1, 1, 1});
  auto px = Frame().At(150, 150);
  EXPECT_NEAR(px[0], 128, 2);
  group->SetAlpha(0);
  EXPECT_EQ(Frame().At(150, 150), Rgba(0, 0, 0, 255));
}

// Two texels stretched over 200 pixels get 100 each, so x = 410 falls in the green half and 590 in
// the blue one. Point filtering keeps the colours from blending.
TEST_F(CanvasDrawTest, ASpriteImageShowsItsTexture) {
  const std::vector<uint8_t> pixels = {0, 255, 0, 255, 0, 0, 255, 255};  // green then blue
  auto texture = engine::Texture::FromPixels(2, 1, pixels, "two", engine::FilterMode::Point);
  auto* image = Box(canvas, {400, 400, 200, 100}, Color::White());
  image->SetSprite(engine::Sprite::Create(texture, {0, 0, 2, 1}));
  const engine::Image frame = Frame();
  EXPECT_EQ(frame.At(410, 450), Rgba(0, 255, 0, 255));
  EXPECT_EQ(frame.At(590, 450), Rgba(0, 0, 255, 255));
  EXPECT_EQ(frame.At(610, 450), Rgba(0, 0, 0, 255));
}

TEST_F(CanvasDrawTest, ATextLabelDrawsTintedGlyphsInsideItsRectangle) {
  auto* go = rt.scene().CreateGameObject("Level", canvas);
  rubout_test::PlaceBox(go, {200, 1000, 600, 200});
  auto* text = go->AddComponent<engine::Text>();
  text->SetText(" 12");
  text->SetFontSize(120);
  text->SetAlignment(engine::TextAnchor::MiddleCenter);
  text->SetColor({1, 0, 0, 1});
  const engine::Image frame = Frame();
  int inked = 0;
  // Scans 100 pixels beyond the label on each side so that glyphs spilling out of it are found.
  for (int y = 900; y < 1300; ++y) {
    for (int x = 100; x < 900; ++x) {
      auto p = frame.At(x, y);
      if (p[0] == 0 && p[1] == 0 && p[2] == 0) continue;
      ASSERT_EQ(p[1], 0) << x << "," << y;  // red glyphs only
      ASSERT_EQ(p[2], 0) << x << "," << y;
      ASSERT_TRUE(x >= 200 && x < 800 && y >= 1000 && y < 1200)
          << "ink outside the label at " << x << "," << y;
      // Faint edge pixels are checked for colour and position but not counted; only strongly red
      // ones show that glyphs were really drawn.
      if (p[0] > 200) ++inked;
    }
  }
  EXPECT_GT(inked, 1000);
  // Nothing drawn for an empty label.
  text->SetText("");
  const engine::Image empty = Frame();
  EXPECT_EQ(empty.At(500, 1100), Rgba(0, 0, 0, 255));
}

}  // namespace

namespace {

// At 60 frames a second the key at 0.5 s is reached on the 30th frame after Play. After 29 frames
// the clip is at about 0.483 s and must still show the first sprite unchanged, since sprites
// switch and do not blend.
TEST_F(CanvasDrawTest, AnAnimatedImageSpriteSwitchesAtItsKey) {
  auto solid = [](uint8_t r, uint8_t g, uint8_t b) {
    const std::vector<uint8_t> px = {r, g, b, 255};
    return engine::Sprite::Create(engine::Texture::FromPixels(1, 1, px, "solid", engine::FilterMode::Point),
                                  {0, 0, 1, 1});
  };
  auto empty = solid(40, 40, 40);
  auto full = solid(250, 200, 0);
  auto* image = Box(canvas, {0, 0, 100, 100}, Color::White());
  image->SetSprite(empty);
  auto* anim = image->gameObject()->AddComponent<engine::Animation>();
  auto clip = std::make_shared<engine::AnimationClip>("Fill");
  clip->SetSpriteCurve("", {{0, empty}, {0.5f, full}});
  anim->AddClip(clip);
  // Keeps the clip still until Play, so the frames counted below start from there.
  anim->SetPlayAutomatically(false);
  rt.RunFrame();
  anim->Play("Fill");
  rt.RunFrames(29);
  EXPECT_EQ(image->sprite(), empty);
  // Uses Render because Frame would run the 30th frame and pass the key.
  EXPECT_EQ(Render().At(50, 50), Rgba(40, 40, 40, 255));
  rt.RunFrame();  // t = 0.5
  EXPECT_EQ(image->sprite(), full);
  EXPECT_EQ(Render().At(50, 50), Rgba(250, 200, 0, 255));
}

}  // namespace
