/*
 * Exercises an offscreen display: its logical screen, drawing and reading back, screenshots, and
 * the refusal to open a second one. These tests share one display, so the screenshot test paints
 * the whole screen before it checks any pixel. The letterbox tests are pure arithmetic without a
 * display, and check how window points map to logical pixels and back.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/graphics.h"
#include "engine/render/letterbox.h"
#include "engine/render/material.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Color;
using engine::Graphics;
using engine::Vec2;
using rubout_test::GlTest;
using rubout_test::Rgba;

// Adds nothing but a suite name of its own. The display is a static member of GlTest, opened
// before the suite's first test and closed after its last, which leaves room for the next suite
// because only one can be open at a time.
class DisplayTest : public GlTest {};

TEST_F(DisplayTest, OffscreenContextReportsRendererAndLogicalScreen) {
  EXPECT_FALSE(display().RendererString().empty());
  EXPECT_TRUE(display().IsHeadless());
  ASSERT_NE(display().Screen(), nullptr);
  EXPECT_EQ(display().Screen()->Width(), 1080);
  EXPECT_EQ(display().Screen()->Height(), 2340);
}

TEST_F(DisplayTest, QuadDrawnIntoRenderTextureReadsBack) {
  auto rt = engine::RenderTexture::Create(8, 8);
  ASSERT_NE(rt, nullptr);
  auto material = engine::Material::FromShader(engine::builtin_shader::kSprite);
  ASSERT_NE(material, nullptr);
  engine::MeshBuffer quad;
  // The right half of the target, tinted red through the vertex colour.
  rubout_test::UploadQuad(quad, {0, -1}, {1, 1}, Color(1, 0, 0, 1));
  Graphics::SetRenderTarget(rt);
  Graphics::Clear(Color(0, 0, 1, 1));
  Graphics::DrawMesh(quad, engine::Mat3{}, *material);
  const engine::Image image = rt->ReadPixels();
  // The quad starts at clip x 0, which is column 4 of 8. Columns 1 and 6 are sampled well away
  // from that edge.
  for (int y = 0; y < 8; ++y) {
    EXPECT_EQ(image.At(1, y), Rgba(0, 0, 255, 255)) << "row " << y;
    EXPECT_EQ(image.At(6, y), Rgba(255, 0, 0, 255)) << "row " << y;
  }
}

TEST_F(DisplayTest, ScreenshotWritesTheLogicalScreenTopRowFirst) {
  Graphics::SetRenderTarget(display().Screen());
  Graphics::Clear(Color(0, 0, 0, 1));
  // Paint only the bottom strip of the logical screen.
  Graphics::SetRenderTarget(display().Screen(), engine::Rect(0, 0, 1080, 100));
  Graphics::Clear(Color(0, 1, 0, 1));
  display().Present();

  rubout_test::TempDir dir;
  const auto file = dir / "shot.png";
  ASSERT_TRUE(display().Screenshot(file));
  auto loaded = engine::Texture::LoadPng(file, engine::FilterMode::Point);
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->Width(), 1080);
  EXPECT_EQ(loaded->Height(), 2340);
  // The loaded texture counts rows from the bottom again, so row 10 lies in the green strip and
  // row 2000 above it. A picture turned upside down on the way would swap the two colours.
  EXPECT_EQ(loaded->GetPixel(500, 10), Color(0, 1, 0, 1));
  EXPECT_EQ(loaded->GetPixel(500, 2000), Color(0, 0, 0, 1));
}

TEST_F(DisplayTest, ScreenshotIntoMissingFolderFailsWithTheFileNamed) {
  engine::LogCapture log;
  EXPECT_FALSE(display().Screenshot("/nonexistent-folder/shot.png"));
  EXPECT_TRUE(log.Contains("/nonexistent-folder/shot.png", engine::LogLevel::Error));
}

TEST_F(DisplayTest, SecondDisplayIsRefused) {
  engine::LogCapture log;
  engine::DisplayOptions options;
  options.headless = true;
  EXPECT_EQ(engine::Display::Create(options), nullptr);
  // The refused attempt must leave the suite's display current, since the tests that follow still
  // draw through it.
  EXPECT_EQ(engine::Display::Current(), &display());
  EXPECT_TRUE(log.Contains("already open", engine::LogLevel::Error));
}

struct LetterboxCase {
  const char* name;
  int drawable_w, drawable_h;
  engine::Rect viewport;
  // Window points count y downwards from the top edge, logical points upwards from the bottom.
  Vec2 window_point;
  Vec2 logical_point;
};

class LetterboxTest : public testing::TestWithParam<LetterboxCase> {};

TEST_P(LetterboxTest, MapsWindowPointsToLogicalPixels) {
  const LetterboxCase& c = GetParam();
  // The scale is the smaller of the two ratios. For 1920 by 1170 that is 1170 / 2340 = 0.5, so the
  // picture is 540 wide and each side bar (1920 - 540) / 2 = 690.
  engine::Letterbox box(c.drawable_w, c.drawable_h, 1080, 2340);
  EXPECT_EQ(box.viewport, c.viewport);
  // A point in a bar is not clamped: in "wide-bar" x gives (100 - 690) / 0.5 = -1180. Callers can
  // therefore tell that it lies outside the screen, and the way back below still finds the
  // original point.
  const Vec2 logical = box.WindowToLogical(c.window_point);
  EXPECT_NEAR(logical.x, c.logical_point.x, 1e-3f);
  EXPECT_NEAR(logical.y, c.logical_point.y, 1e-3f);
  const Vec2 back = box.LogicalToWindow(logical);
  EXPECT_NEAR(back.x, c.window_point.x, 1e-3f);
  EXPECT_NEAR(back.y, c.window_point.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Windows, LetterboxTest,
                         testing::Values(
                             // Exact fit: top-left window corner is the logical top-left, y flips.
                             LetterboxCase{"exact", 1080, 2340, {0, 0, 1080, 2340}, {0, 0}, {0, 2340}},
                             LetterboxCase{"half", 540, 1170, {0, 0, 540, 1170}, {270, 1170}, {540, 0}},
                             // A wide window: bars left and right, the 540 px wide picture centred.
                             LetterboxCase{"wide", 1920, 1170, {690, 0, 540, 1170}, {690, 585}, {0, 1170}},
                             LetterboxCase{
                                 "wide-bar", 1920, 1170, {690, 0, 540, 1170}, {100, 585}, {-1180, 1170}},
                             // A tall window: bars above and below.
                             LetterboxCase{"tall", 540, 1370, {0, 100, 540, 1170}, {540, 100}, {1080, 2340}}),
                         [](const testing::TestParamInfo<LetterboxCase>& info) {
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter name, so "wide-bar" is registered as "wide_bar".
                           std::string name = info.param.name;
                           for (char& ch : name)
                             if (ch == '-') ch = '_';
                           return name;
                         });

TEST(LetterboxEdge, EmptyWindowKeepsAFiniteMapping) {
  // By the ratios alone the scale would be 0, and dividing by it would give infinity or NaN.
  engine::Letterbox box(0, 0, 1080, 2340);
  const Vec2 p = box.WindowToLogical({10, 10});
  EXPECT_TRUE(engine::IsFinite(p));
}

}  // namespace
