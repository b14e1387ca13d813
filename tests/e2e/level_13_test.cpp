#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/di/context.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/render_texture.h"
#include "game/flow/level_data.h"
#include "game/geometry/fluid_renderer.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

// Water particles whose centres are inside the glass (walls at x -0.7 and 1.9, rim at y -2).
int DropsInGlass(engine::GameObject& level) {
  int n = 0;
  for (const auto& drop : level.Find("Water")->children()) {
    const engine::Vec3 p = drop->transform().position();
    n += (p.x > -0.7f && p.x < 1.9f && p.y < -2.0f) ? 1 : 0;
  }
  return n;
}

// Alpha of the water picture at a world point (the picture is screen-sized, 100 px a unit).
int WaterAlpha(const engine::Image& picture, float x, float y) {
  // The picture covers the screen at the replay's drawing scale.
  const float perUnit = 100.0f * static_cast<float>(picture.width) / 1080.0f;
  return picture.At(static_cast<int>(picture.width / 2 + x * perUnit),
                    static_cast<int>(picture.height / 2 + y * perUnit))[3];
}

TEST(Level13, FreeingTheGateFromItsBoltSwingsItOpenAndTheWaterFillsTheGlass) {
  Replay replay;
  replay.StartAt(12);
  replay.OnLevel("Level13", "level_13_win.json");
  int dropsAtWin = -1;
  bool waterCameraOn = false, partsHiddenFromMainCamera = true, pinnedToHinge = false;
  int alphaInGlass = -1, alphaInAir = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* level = LevelRoot(app);
    if (!level || dropsAtWin >= 0) return;
    auto* renderer = app.runtime().scene().FindObjectOfType<FluidRenderer>(true);
    waterCameraOn = renderer && renderer->fluidCam && renderer->fluidCam->enabled();
    const std::uint32_t mainMask = engine::Camera::main()->cullingMask();
    for (const auto& drop : level->Find("Water")->children()) {
      partsHiddenFromMainCamera = partsHiddenFromMainCamera && !(mainMask & (1u << drop->layer())) &&
                                  (renderer->fluidCam->cullingMask() & (1u << drop->layer()));
    }
    if (replay.Count("won") == 0) return;
    dropsAtWin = DropsInGlass(*level);
    for (const auto& child : level->children()) {
      auto* joint = child->GetComponent<engine::HingeJoint2D>();
      if (child->name().rfind("Gate_", 0) == 0 && joint &&
          joint->connectedBody() == level->Find("Hinge")->GetComponent<engine::Rigidbody2D>())
        pinnedToHinge = true;
    }
    const engine::Image picture = renderer->FluidRenderTexture()->ReadPixels();
    alphaInGlass = WaterAlpha(picture, 0.6f, -4.6f);
    alphaInAir = WaterAlpha(picture, 3.5f, 5.0f);
  };
  ASSERT_TRUE(replay.Run(330)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level13, won Level13");
  EXPECT_TRUE(replay.LevelCompletedLogged(13)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 13);
  EXPECT_EQ(replay.Errors(), "");
  // The piece that came off the bolt was caught by the hinge and the water ran into the glass.
  EXPECT_TRUE(pinnedToHinge);
  EXPECT_GE(dropsAtWin, 20);
  // Drawn as one liquid: the water camera ran, the main camera never drew the particles, and the
  // water picture holds water in the glass and nothing in the empty air.
  EXPECT_TRUE(waterCameraOn);
  EXPECT_TRUE(partsHiddenFromMainCamera);
  EXPECT_GE(alphaInGlass, 56);  // the water material's cut-off, 0.22
  EXPECT_EQ(alphaInAir, 0);
}

TEST(Level13, CuttingTheGateAboveTheWaterLeavesTheGlassEmptyAndLoses) {
  Replay replay;
  replay.StartAt(12);
  replay.OnLevel("Level13", "level_13_lose.json");
  int dropsInGlass = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    if (engine::GameObject* level = LevelRoot(app)) dropsInGlass = DropsInGlass(*level);
  };
  ASSERT_TRUE(replay.Run(380)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level13, failed Level13");
  EXPECT_EQ(dropsInGlass, 0);
  EXPECT_FALSE(replay.LevelCompletedLogged(13));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 12);
  EXPECT_EQ(replay.Errors(), "");
}

// With a hint the gate's foot pulses and the rest of the gate is held; wiping the foot lets the
// rest swing open and the water run, and the hinted level is won.
TEST(Level13, WithAHintTheGatesFootIsWhatToWipe) {
  Replay replay;
  replay.StartAt(12);
  replay.RequestHint();
  // Later than the hint tap: on the first start it lands on the rewarded advertisement.
  replay.OnLevelEvents("Level13", rubout_test::Stroke(90, 380, 1210, 600, 1210, 20));
  rubout_test::HintWatcher hints;
  int dropsAtWin = -1;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* level = LevelRoot(app);
    if (!level || dropsAtWin >= 0) return;
    if (replay.Count("won") == 0) {
      hints.Observe(app, i);
    } else {
      dropsAtWin = DropsInGlass(*level);
    }
  };
  ASSERT_TRUE(replay.Run(560)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level13, restart Level13, started Level13, won Level13");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(hints.shown);
  EXPECT_TRUE(hints.someHeld);
  EXPECT_TRUE(hints.won);
  EXPECT_GE(dropsAtWin, 20);
}

}  // namespace
