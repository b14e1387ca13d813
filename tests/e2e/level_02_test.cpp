#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "game/elements/default_erasable_puzzle.h"
#include "game/flow/level_data.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

std::int64_t LevelFrame(const Replay& replay, app::Application& app) {
  std::int64_t started = replay.FirstFrame("started");
  return started < 0 ? -1 : app.runtime().frameCount() - started;
}

bool Shown(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go && go->activeInHierarchy();
}

engine::SpriteRenderer* Sprite(engine::GameObject* root, const std::string& path) {
  engine::GameObject* go = root ? root->Find(path) : nullptr;
  return go ? go->GetComponent<engine::SpriteRenderer>() : nullptr;
}

bool DrawnThroughTheEraseMask(const engine::SpriteRenderer* sprite) {
  const auto& material = sprite ? sprite->sharedMaterial() : nullptr;
  return material && material->GetShader() && material->GetShader()->Name() == "erasable-picture";
}

// Level 2 is still a tutorial: an arrow points at the stain. Two passes over the body of the stain
// win, though they leave the ends of the drips and the far spatters, as the stain's share allows;
// afterwards the shirt's print is solid again and no longer gives way under the eraser.
TEST(Level02, WipingTheBodyOfTheStainWins) {
  Replay replay;
  replay.StartAt(1);
  replay.OnLevel("Level02", "level_02_win.json");
  bool arrowBeforeStroke = false, arrowWhileHeld = true, afterWinChecked = false;
  bool printMaskedDuringPlay = false, printMaskedAfterWin = true, printShownAfterWin = false;
  bool stainAfterWin = true, sparklesAfterWin = false, tutorialAfterWin = true;
  int mostMarked = 0, cells = 0;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* root = LevelRoot(app);
    const std::int64_t f = LevelFrame(replay, app);
    if (f == 30) {
      arrowBeforeStroke = Shown(root, "Tutorial") && Sprite(root, "Tutorial/Arrow")->enabled();
      printMaskedDuringPlay = DrawnThroughTheEraseMask(Sprite(root, "Print"));
    }
    if (f == 60) arrowWhileHeld = Sprite(root, "Tutorial/Arrow")->enabled();
    if (auto* stain = root ? root->GetComponentInChildren<DefaultErasablePuzzle>(true) : nullptr) {
      mostMarked = std::max(mostMarked, stain->CompletedAreasCount());
      cells = static_cast<int>(stain->Areas().size());
    }
    std::int64_t won = replay.FirstFrame("won");
    if (won >= 0 && app.runtime().frameCount() == won + 30) {
      afterWinChecked = true;
      printMaskedAfterWin = DrawnThroughTheEraseMask(Sprite(root, "Print"));
      printShownAfterWin = Sprite(root, "Print")->enabled();
      stainAfterWin = Sprite(root, "Stain")->enabled();
      sparklesAfterWin = Shown(root, "Sparkles");
      tutorialAfterWin = Shown(root, "Tutorial");
    }
  };
  ASSERT_TRUE(replay.Run(220)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level02, won Level02");
  EXPECT_TRUE(replay.LevelCompletedLogged(2)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 2);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(arrowBeforeStroke);
  EXPECT_FALSE(arrowWhileHeld);
  // Won on fewer cells than the default share would ask for.
  ASSERT_GT(cells, 0);
  EXPECT_LT(mostMarked, cells * DefaultErasablePuzzle::kDefaultAreaPercentForWin);
  EXPECT_TRUE(printMaskedDuringPlay);
  ASSERT_TRUE(afterWinChecked);
  EXPECT_FALSE(printMaskedAfterWin);
  EXPECT_TRUE(printShownAfterWin);
  EXPECT_FALSE(stainAfterWin);
  EXPECT_TRUE(sparklesAfterWin);
  EXPECT_FALSE(tutorialAfterWin);
}

// The print can be rubbed but never counts: a long stroke over it leaves the level unwon, the
// print and the stain both on the shirt, and nothing fails.
TEST(Level02, RubbingThePrintDoesNotWin) {
  Replay replay;
  replay.StartAt(1);
  replay.OnLevel("Level02", "level_02_print_only.json");
  bool printShown = false, stainShown = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* root = LevelRoot(app);
    if (LevelFrame(replay, app) < 0) return;
    printShown = Sprite(root, "Print")->enabled();
    stainShown = Sprite(root, "Stain")->enabled();
  };
  ASSERT_TRUE(replay.Run(200)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level02");
  EXPECT_TRUE(printShown);
  EXPECT_TRUE(stainShown);
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
