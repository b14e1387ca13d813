/*
 * Draws the shipped interface offscreen and judges the pixels read back rather than the state of
 * the objects. SetUp builds a panel world, a main camera and a container over the world's panels,
 * so the interface is composed over the same services the tests act on. A test raises level events
 * on the hub, runs frames so that shows and hides can play out, and takes a picture with Shot.
 * ExpectShown and ExpectAbsent then turn an object path into a screen rectangle and measure how
 * much of it differs from a background colour sampled from the same picture.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_image.h"
#include "game/ui/ui.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/game/ui/panel_world.h"

namespace {

namespace fs = std::filesystem;

const engine::Color kBackground{0.93f, 0.95f, 0.97f, 1};

// The shipped interface, built by its composition asset over the real services and drawn
// offscreen over a plain level background.
class LevelScreenShotTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    world = std::make_unique<rubout_test::PanelWorld>();
    engine::CanvasRenderer::Install();
    engine::GameObject* cameraObject = world->rt().scene().CreateGameObject("Main Camera");
    cameraObject->SetTag("MainCamera");
    auto* camera = cameraObject->AddComponent<engine::Camera>();
    camera->SetOrthographicSize(11.7f);
    camera->SetBackgroundColor(kBackground);

    std::vector<std::string> errors;
    ui = world->assets.Load<UI>(engine::AssetRef::FromPath("ui/ui.json"), errors);
    // Load errors are reported before the assertion below stops SetUp, so a failure says why the
    // interface did not load.
    for (const auto& e : errors) ADD_FAILURE() << e;
    ASSERT_TRUE(ui);
    scene = std::make_unique<engine::di::Container>(&world->panels);
    BindUI(*scene, ui);
    scene->Build();
    world->rt().RunFrame();
  }
  // The hook is set through a static call, so it would outlive the fixture if it were not cleared
  // here.
  void TearDown() override { engine::RenderSystem::SetCanvasHook(nullptr); }

  engine::Image Shot(const std::string& name) {
    // Frames run by a test advance the game; the picture is drawn here, so it shows the state at
    // the moment of the call.
    engine::RenderSystem::RenderFrame();
    engine::Image image = display().Screen()->ReadPixels();
    // Kept for a look by eye when RUBOUT_SHOTS names a folder.
    if (const char* dir = std::getenv("RUBOUT_SHOTS")) image.SavePng(fs::path(dir) / (name + ".png"));
    return image;
  }

  // The screen rectangle an element stands in.
  engine::Rect RectOf(const std::string& path) const {
    engine::GameObject* go = world->rt().scene().Find(path);
    EXPECT_TRUE(go) << path;
    if (!go) return {};
    // Corners 0 and 2 are diagonal opposites, so one gives the origin and their difference the
    // size. World units are used directly as image pixels.
    auto corners = go->GetComponent<engine::RectTransform>()->GetWorldCorners();
    return {corners[0].x, corners[0].y, corners[2].x - corners[0].x, corners[2].y - corners[0].y};
  }

  // The share of pixels in the element's rectangle that are not the background.
  double Covered(const engine::Image& image, const std::string& path) const {
    const engine::Rect r = RectOf(path);
    const std::array<uint8_t, 4> bg = Background(image);
    int inked = 0;
    int all = 0;
    // Samples every second pixel in both directions, starting 2 pixels in to keep soft edges out
    // of the count. A 100 by 100 rectangle at the origin is read at 2, 4 up to 96, which is 48 by
    // 48 samples.
    for (int y = static_cast<int>(r.yMin()) + 2; y < static_cast<int>(r.yMax()) - 2; y += 2) {
      for (int x = static_cast<int>(r.xMin()) + 2; x < static_cast<int>(r.xMax()) - 2; x += 2) {
        // Points outside the picture are not counted at all, so an element partly off screen is
        // judged by its visible part.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height) continue;
        ++all;
        auto p = image.At(x, y);
        // The three colour differences are summed and alpha is ignored. Being off by 8 in each
        // channel gives 24 and still counts as background; 9 in each gives 27 and counts as drawn.
        if (std::abs(p[0] - bg[0]) + std::abs(p[1] - bg[1]) + std::abs(p[2] - bg[2]) > 24) ++inked;
      }
    }
    // With no samples the share is 0, which fails ExpectShown but satisfies ExpectAbsent. A
    // misspelt path is still caught, because RectOf fails the test itself.
    return all ? static_cast<double>(inked) / all : 0;
  }
  // A corner no element covers.
  static std::array<uint8_t, 4> Background(const engine::Image& image) {
    return image.At(5, image.height / 3);
  }

  void ExpectShown(const engine::Image& image, const std::string& path, double atLeast) const {
    EXPECT_GE(Covered(image, path), atLeast) << path << " is not on screen";
  }
  void ExpectAbsent(const engine::Image& image, const std::string& path) const {
    EXPECT_LT(Covered(image, path), 0.01) << path << " should not be on screen";
  }

  // Members are destroyed in reverse order, so the scene container goes before the world whose
  // panels container it points to.
  std::unique_ptr<rubout_test::PanelWorld> world;
  std::shared_ptr<UI> ui;
  std::unique_ptr<engine::di::Container> scene;
};

TEST_F(LevelScreenShotTest, APhysicsLevelFromLevelThreeShowsItsLabelsAndButtons) {
  world->ad.progress.SetLevelShowNumber(12);
  world->hub().LevelTaskUpdated("Rub out the lid");
  world->hub().OnLevelStarted.Raise();
  world->hub().OnPhysicLevelStarted.Raise();
  world->rt().RunFrames(30);
  const engine::Image image = Shot("level");
  const std::array<uint8_t, 4> bg = Background(image);
  // Guards the sampling point: 0.93 * 255 is 237.15, so red bytes 236 to 239 pass. If an element
  // covered that point, the shares below would be measured against the wrong colour.
  EXPECT_NEAR(bg[0], kBackground.r * 255, 2);
  // Text inks only a small part of its rectangle, hence the low shares here against 0.6 for the
  // buttons.
  ExpectShown(image, "MainCanvas/LevelNumber/Caption", 0.05);
  ExpectShown(image, "MainCanvas/LevelNumber/Number", 0.03);
  ExpectShown(image, "MainCanvas/LevelTask", 0.01);
  ExpectShown(image, "MainCanvas/RestartButton", 0.6);
  ExpectShown(image, "MainCanvas/HintButton", 0.6);
  ExpectShown(image, "MainCanvas/RightCornerContent", 0.6);
  ExpectAbsent(image, "MainCanvas/NextLevelButton");
  ExpectAbsent(image, "MainCanvas/LoseWindow/Panel");
  ExpectAbsent(image, "OverlayCanvas/ConnectionMessages/NoConnection/Panel");
}

TEST_F(LevelScreenShotTest, AFailShowsTheLoseWindowWithItsPictureAndAWinTheNextButton) {
  world->ad.progress.SetLevelShowNumber(1);
  world->hub().OnLevelStarted.Raise();
  world->rt().RunFrames(2);
  ExpectAbsent(Shot("start"), "MainCanvas/HintButton");

  world->hub().LevelFailed();
  world->rt().RunFrames(30);
  const engine::Image failed = Shot("failed");
  ExpectShown(failed, "MainCanvas/LoseWindow/Panel", 0.8);
  ExpectShown(failed, "MainCanvas/LoseWindow/Panel/Retry", 0.6);
  // The emoji is drawn over the panel: its middle is neither the panel nor the background.
  const engine::Rect emoji = RectOf("MainCanvas/LoseWindow/Panel/Emoji");
  auto mid =
      failed.At(static_cast<int>(emoji.x + emoji.width / 2), static_cast<int>(emoji.y + emoji.height * 0.3f));
  // The background's blue is about 247, so a blue below 120 together with a strong red cannot come
  // from the background.
  EXPECT_GT(mid[0], 200);
  EXPECT_LT(mid[2], 120) << "expected the yellow face";

  world->hub().RestartCalled(false);
  world->hub().OnLevelStarted.Raise();
  world->hub().LevelWon();
  world->rt().RunFrames(60);
  const engine::Image won = Shot("won");
  ExpectShown(won, "MainCanvas/NextLevelButton", 0.6);
  ExpectAbsent(won, "MainCanvas/LoseWindow/Panel");
}

TEST_F(LevelScreenShotTest, AMissingConnectionShowsItsMessageOverTheScreen) {
  world->hub().OnLevelStarted.Raise();
  world->ad.connection->OnNoConnectionCalled.Invoke();
  world->rt().RunFrames(20);
  const engine::Image image = Shot("no_connection");
  ExpectShown(image, "OverlayCanvas/ConnectionMessages/NoConnection/Panel", 0.8);
  ExpectShown(image, "OverlayCanvas/ConnectionMessages/NoConnection/Panel/Message", 0.02);
  // Checked by alpha, since pixels could not tell this message from whatever else is drawn in the
  // same place.
  EXPECT_EQ(world->rt()
                .scene()
                .Find("OverlayCanvas/ConnectionMessages/BadConnection")
                ->GetComponent<engine::CanvasGroup>()
                ->alpha(),
            0);
}

}  // namespace
