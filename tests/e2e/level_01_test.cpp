#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/default_erasable_puzzle.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

// Frames since the level started, or -1 before it has.
std::int64_t LevelFrame(const Replay& replay, app::Application& app) {
  std::int64_t started = replay.FirstFrame("started");
  return started < 0 ? -1 : app.runtime().frameCount() - started;
}

bool Shown(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go && go->activeInHierarchy();
}

bool SpriteOn(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  auto* sprite = go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
  return sprite && sprite->enabled();
}

// A fresh game opens on the first level as a tutorial: the hand shows how to rub and steps aside
// while the finger is down; one zig-zag stroke wipes the mud, the glints come out, the hand goes.
TEST(Level01, OneStrokeOverTheWholeSplatWinsTheFirstTutorial) {
  Replay replay;  // no stored progress: the first start of the game
  replay.OnLevel("Level01", "level_01_win.json");
  bool handBeforeStroke = false, handWhileHeld = true, afterWinChecked = false;
  bool tutorialAfterWin = true, sparklesAfterWin = false, mudAfterWin = true;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* root = LevelRoot(app);
    const std::int64_t f = LevelFrame(replay, app);
    if (f == 30) handBeforeStroke = Shown(root, "Tutorial") && SpriteOn(root, "Tutorial/Hand");
    if (f == 100) handWhileHeld = SpriteOn(root, "Tutorial/Hand");
    std::int64_t won = replay.FirstFrame("won");
    if (won >= 0 && app.runtime().frameCount() == won + 30) {
      afterWinChecked = true;
      tutorialAfterWin = Shown(root, "Tutorial");
      sparklesAfterWin = Shown(root, "Sparkles");
      mudAfterWin = SpriteOn(root, "Mud");
    }
  };
  ASSERT_TRUE(replay.Run(300)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level01, won Level01");
  EXPECT_TRUE(replay.LevelCompletedLogged(1)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 1);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(handBeforeStroke);
  EXPECT_FALSE(handWhileHeld);
  ASSERT_TRUE(afterWinChecked);
  EXPECT_FALSE(tutorialAfterWin);
  EXPECT_TRUE(sparklesAfterWin);
  EXPECT_FALSE(mudAfterWin);
}

// Wiping counts per stroke: two strokes that between them pass every cell of the splat leave it
// on the glass, and the level waits (it cannot be lost).
TEST(Level01, TwoHalfWipesDoNotClearTheMud) {
  Replay replay;
  replay.OnLevel("Level01", "level_01_halves.json");
  std::vector<bool> wiped;
  int mostInOneStroke = 0;
  bool mudShownAtEnd = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* root = LevelRoot(app);
    auto* mud = root ? root->GetComponentInChildren<DefaultErasablePuzzle>(true) : nullptr;
    if (!mud) return;
    const auto& areas = mud->Areas();
    wiped.resize(areas.size(), false);
    for (size_t i = 0; i < areas.size(); ++i)
      if (areas[i].Completed) wiped[i] = true;
    mostInOneStroke = std::max(mostInOneStroke, mud->CompletedAreasCount());
    mudShownAtEnd = SpriteOn(root, "Mud");
  };
  ASSERT_TRUE(replay.Run(340)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level01");
  ASSERT_FALSE(wiped.empty());
  EXPECT_EQ(std::count(wiped.begin(), wiped.end(), false), 0) << "the two strokes missed part of the splat";
  EXPECT_LT(mostInOneStroke, static_cast<int>(wiped.size()) * 9 / 10);
  EXPECT_TRUE(mudShownAtEnd);
  EXPECT_EQ(replay.Errors(), "");
}

// The tutorial belongs to the first shown levels: the same level shown later has no hand.
TEST(Level01, PlayedPastTheTutorialLevelsItShowsNoHand) {
  Replay replay;
  replay.StartAt(0, 4);
  bool tutorialShown = true, checked = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    if (LevelFrame(replay, app) != 30) return;
    checked = true;
    tutorialShown = Shown(LevelRoot(app), "Tutorial");
  };
  ASSERT_TRUE(replay.Run(40)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level01");
  ASSERT_TRUE(checked);
  EXPECT_FALSE(tutorialShown);
}

// While the finger is still down the mud is gone where the eraser has passed (the window shows
// through) and stays where it has not; the brush that marks the mask is not drawn on screen.
TEST(Level01, TheMudGivesWayUnderTheEraserWhileTheFingerIsDown) {
  Replay replay;
  replay.OnLevel("Level01", "level_01_win.json");
  const std::string shot = (replay.dir.path() / "held.png").string();
  // The first pass (eraser at world y 3.5) is done, the finger is still down.
  ASSERT_TRUE(replay.Run(80, shot)) << replay.failure;
  int w = 0, h = 0, n = 0;
  std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(shot.c_str(), &w, &h, &n, 4),
                                                         stbi_image_free);
  ASSERT_TRUE(pixels) << shot;
  ASSERT_EQ(w, 1080);
  // Logical pixels, origin bottom-left; the PNG's first row is the top.
  auto at = [&](double worldX, double worldY) {
    const int x = static_cast<int>(rubout_test::PxX(worldX));
    const int y = h - 1 - static_cast<int>(rubout_test::PxY(worldY));
    const unsigned char* p = pixels.get() + (static_cast<size_t>(y) * w + x) * 4;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const auto wiped = at(0.6, 3.5);    // on the first pass: the sky behind the glass
  const auto untouched = at(0.6, 0);  // not yet passed: mud
  EXPECT_GT(wiped[2], wiped[0] + 60) << wiped[0] << "," << wiped[1] << "," << wiped[2];
  EXPECT_GT(untouched[0], untouched[2] + 40) << untouched[0] << "," << untouched[1] << "," << untouched[2];
  EXPECT_EQ(replay.Story(), "started Level01");
}

}  // namespace
