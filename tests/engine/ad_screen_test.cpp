/*
 * Shows a simulated advertisement and reads the rendered screen to check that a placeholder covers
 * it only while the ad runs. Each step updates the SDK before running the engine frame, so the ad
 * screen sees the SDK's current state in that frame. Pixels are compared with one read before the
 * ad, so the test depends on no particular colour.
 */
#include <gtest/gtest.h>

#include "app/ad_screen.h"
#include "engine/core/runtime.h"
#include "engine/render/render_system.h"
#include "engine/sdk/publisher_sdk.h"
#include "engine/ui/canvas_renderer.h"
#include "tests/engine/render/gl_test_support.h"

namespace {

class AdScreenTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    engine::CanvasRenderer::Install();
  }
  // The hook belongs to the render system, not to this fixture, so it is cleared here and does not
  // carry over into a later test.
  void TearDown() override { engine::RenderSystem::SetCanvasHook(nullptr); }

  std::array<uint8_t, 4> CentrePixel() {
    engine::RenderSystem::RenderFrame();
    return display().Screen()->ReadPixels().At(540, 600);
  }
  void Frame() {
    sdk.Update(rt.frameCount(), rt.realTime());
    rt.RunFrame();
  }

  engine::Runtime rt;
  engine::PublisherSdk sdk{[] {
    engine::SdkConfig c = engine::SdkConfig::Defaults();
    // With every placement always available and ads one second long, the outcome does not depend
    // on the default availability settings and the wait stays short.
    for (auto& [name, placement] : c.placements) {
      placement.availability.mode = engine::AdAvailability::Mode::Always;
      placement.adSeconds = 1;
    }
    return c;
  }()};
};

TEST_F(AdScreenTest, PlaceholderCoversTheScreenOnlyWhileAnAdShows) {
  sdk.Start(engine::BuiltSdkAppKey());
  app::AdScreen* screen = app::AdScreen::Create(rt.scene(), &sdk);
  Frame();
  EXPECT_FALSE(screen->isShowing());
  std::array<uint8_t, 4> before = CentrePixel();

  bool closed = false;
  sdk.ShowInterstitial("ad_interstitial_afterLevel", [&] { closed = true; });
  Frame();
  EXPECT_TRUE(screen->isShowing());
  EXPECT_NE(CentrePixel(), before);

  // The loop ends as soon as the close callback runs, with 70 frames as the limit. One more frame
  // follows so that the screen can react before it is checked.
  for (int i = 0; i < 70 && !closed; ++i) Frame();
  EXPECT_TRUE(closed);
  Frame();
  EXPECT_FALSE(screen->isShowing());
  EXPECT_EQ(CentrePixel(), before);
}

}  // namespace
