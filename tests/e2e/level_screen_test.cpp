// The level screen as the player sees it: full-size pictures of the real game, read back from
// the PNG files it writes, checked where each interface element stands.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/render/display.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "game/ui/loose_ui_window.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;
using Rgb = std::array<int, 3>;

// A screenshot as decoded from its file, addressed in logical pixels (origin bottom-left).
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgba;  // top row first, as stored

  static Picture Load(const std::filesystem::path& file) {
    Picture p;
    int channels = 0;
    unsigned char* data = stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4);
    if (!data) {
      ADD_FAILURE() << file << ": " << stbi_failure_reason();
      return {};
    }
    p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
    stbi_image_free(data);
    return p;
  }

  Rgb At(int x, int y) const {
    const size_t i = (static_cast<size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

using PixelTest = std::function<bool(Rgb)>;

// Within `tolerance` of a colour on every channel.
PixelTest Near(Rgb c, int tolerance = 30) {
  return [=](Rgb p) {
    for (int k = 0; k < 3; ++k)
      if (std::abs(p[k] - c[k]) > tolerance) return false;
    return true;
  };
}
bool Dark(Rgb p) { return std::max({p[0], p[1], p[2]}) < 110; }
bool White(Rgb p) { return std::min({p[0], p[1], p[2]}) > 235; }

// The game camera's clear colour and the colours the interface templates give their elements.
constexpr Rgb kBackground{237, 232, 219};
constexpr Rgb kOrange{255, 148, 51};       // restart and retry buttons
constexpr Rgb kNextGreen{61, 179, 77};     // next-level button
constexpr Rgb kCheckGreen{60, 180, 75};    // the win's check mark
constexpr Rgb kEmojiYellow{255, 204, 51};  // the first lose picture
constexpr Rgb kPanel{252, 247, 237};       // lose window panel
// The background under the lose window's 35 % veil of (0.05, 0.05, 0.1).
constexpr Rgb kVeiled{159, 155, 151};

// Share of the pixels inside `r` that pass `test`.
double Share(const Picture& p, engine::Rect r, const PixelTest& test) {
  const int x0 = std::max(0, static_cast<int>(r.xMin())), x1 = std::min(p.width, static_cast<int>(r.xMax()));
  const int y0 = std::max(0, static_cast<int>(r.yMin())), y1 = std::min(p.height, static_cast<int>(r.yMax()));
  int hits = 0, all = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x, ++all) hits += test(p.At(x, y)) ? 1 : 0;
  return all ? static_cast<double>(hits) / all : 0.0;
}

// Where an interface object stands on the logical screen, from its rect transform.
engine::Rect ScreenRect(const engine::GameObject* go) {
  if (!go) return {};
  auto* rt = go->GetComponent<engine::RectTransform>();
  if (!rt) return {};
  const auto c = rt->GetWorldCorners();
  return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

struct Expectation {
  const char* what;
  std::string element;  // key into the rects taken with the picture
  PixelTest test;
  double atLeast;
  double atMost = 1.0;
};

void Check(const Picture& picture, const std::map<std::string, engine::Rect>& rects,
           const std::vector<Expectation>& expectations) {
  ASSERT_EQ(picture.width, engine::Display::kLogicalWidth);
  ASSERT_EQ(picture.height, engine::Display::kLogicalHeight);
  for (const Expectation& e : expectations) {
    SCOPED_TRACE(e.what);
    auto rect = rects.find(e.element);
    ASSERT_NE(rect, rects.end()) << e.element;
    ASSERT_GT(rect->second.width * rect->second.height, 100.0f) << e.element << " has no size";
    const double share = Share(picture, rect->second, e.test);
    EXPECT_GE(share, e.atLeast);
    EXPECT_LE(share, e.atMost);
  }
}

// Open sky in Level04, clear of the level's art and of the lose window: the bare background, or the veil.
constexpr engine::Rect kSky{20, 1720, 300, 260};

std::map<std::string, engine::Rect> Rects(app::Application& app, const std::vector<std::string>& paths) {
  std::map<std::string, engine::Rect> out{{"sky", kSky}};
  for (const std::string& path : paths) {
    engine::GameObject* go = app.runtime().scene().Find(path);
    EXPECT_NE(go, nullptr) << path;
    out[path] = ScreenRect(go);
  }
  return out;
}

TEST(LevelScreenReplay, PlayShowsTheLabelsAndRestartButtonAndAWinItsCheckMarkAndNextButton) {
  Replay replay;
  replay.StartAt(3);
  // The rating popup offered after this win would cover the screen it looks at.
  replay.DeclineRatingPrompt();
  replay.OnLevel("Level04", "level_04_win.json");
  const std::vector<std::string> elements = {
      "MainCanvas/LevelNumber/Caption", "MainCanvas/LevelNumber/Number",
      "MainCanvas/LevelTask",           "MainCanvas/RestartButton",
      "MainCanvas/NextLevelButton",     "GameplayComponents/WinEffect/Check/Mark",
      "MainCanvas/HintButton"};
  const std::filesystem::path playingShot = replay.dir / "playing.png", wonShot = replay.dir / "won.png";
  constexpr std::int64_t kFrames = 300;
  std::map<std::string, engine::Rect> playingRects, wonRects;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    // Before the stroke (frame 30 of the level), once the loading screen has gone: the screen
    // still holds the frame before this one.
    const std::int64_t started = replay.FirstFrame("started");
    if (started >= 0 && app.runtime().frameCount() == started + 28) {
      ASSERT_TRUE(engine::Display::Current()->Screenshot(playingShot));
      playingRects = Rects(app, elements);
    }
    if (i == kFrames - 1) wonRects = Rects(app, elements);
  };
  ASSERT_TRUE(replay.Run(kFrames, wonShot.string())) << replay.failure;
  ASSERT_EQ(replay.Story(), "started Level04, won Level04");
  EXPECT_EQ(replay.Errors(), "");

  // The check mark stands over the sky and the board, the next-level button over the ground:
  // neither colour is there while playing. The check mark is off then, so its place is taken
  // from the win.
  const std::string mark = "GameplayComponents/WinEffect/Check/Mark";
  playingRects[mark] = wonRects[mark];
  const PixelTest background = Near(kBackground, 6);
  Check(Picture::Load(playingShot), playingRects,
        {{"bare background where nothing stands", "sky", background, 0.97},
         {"the word Level", "MainCanvas/LevelNumber/Caption", Dark, 0.04},
         {"the level's number", "MainCanvas/LevelNumber/Number", Dark, 0.01},
         {"the label is text on the background", "MainCanvas/LevelNumber/Caption", background, 0.6},
         {"the task text", "MainCanvas/LevelTask", Dark, 0.03},
         {"the restart button", "MainCanvas/RestartButton", Near(kOrange), 0.4},
         {"the restart button's icon", "MainCanvas/RestartButton", White, 0.05},
         {"no next-level button yet", "MainCanvas/NextLevelButton", Near(kNextGreen), 0.0, 0.01},
         {"no check mark yet", "GameplayComponents/WinEffect/Check/Mark", Near(kCheckGreen), 0.0, 0.01}});
  // A task that wraps to a second line must not run under the corner buttons.
  for (const char* button : {"MainCanvas/RestartButton", "MainCanvas/HintButton"}) {
    const engine::Rect& task = playingRects["MainCanvas/LevelTask"];
    const engine::Rect& corner = playingRects[button];
    const bool overlap = task.xMin() < corner.xMax() && corner.xMin() < task.xMax() &&
                         task.yMin() < corner.yMax() && corner.yMin() < task.yMax();
    EXPECT_FALSE(overlap) << button;
  }
  Check(Picture::Load(wonShot), wonRects,
        {{"the check mark", "GameplayComponents/WinEffect/Check/Mark", Near(kCheckGreen), 0.45},
         {"the check mark's tick", "GameplayComponents/WinEffect/Check/Mark", White, 0.05},
         {"the next-level button", "MainCanvas/NextLevelButton", Near(kNextGreen), 0.5},
         {"its caption and arrow", "MainCanvas/NextLevelButton", White, 0.04},
         {"the labels stay", "MainCanvas/LevelNumber/Caption", Dark, 0.04},
         {"the restart button stays", "MainCanvas/RestartButton", Near(kOrange), 0.4}});
}

TEST(LevelScreenReplay, AFailShowsTheLoseWindowWithItsPictureAndItsButtonRestartsTheLevel) {
  Replay replay;
  replay.StartAt(3);
  replay.OnLevel("Level04", "level_04_lose.json");
  // The retry button's centre, from the lose window's template (panel at 80 above the centre,
  // the button 300 below the panel's).
  constexpr double kRetryX = 540, kRetryY = 950;
  constexpr std::int64_t kTapFrame = 265, kFrames = 300;
  replay.Input(rubout_test::Tap(kTapFrame, kRetryX, kRetryY));
  const std::vector<std::string> elements = {"MainCanvas/LoseWindow/Panel",
                                             "MainCanvas/LoseWindow/Panel/Emoji",
                                             "MainCanvas/LoseWindow/Panel/Retry"};
  const std::filesystem::path lostShot = replay.dir / "lost.png",
                              restartedShot = replay.dir / "restarted.png";

  struct WindowState {
    bool active = false;
    float alpha = -1, buttonAlpha = -1;
    bool blocksRaycasts = false, buttonInteractable = false;
    int emojiIndex = -1;
  };
  auto stateOf = [](app::Application& app) {
    WindowState s;
    auto* window = app.runtime().scene().FindObjectOfType<LooseUIWindow>(true);
    if (!window) return s;
    engine::GameObject* go = window->gameObject();
    s.active = go->activeInHierarchy();
    s.alpha = engine::CanvasGroup::AlphaOf(go);
    s.blocksRaycasts = engine::CanvasGroup::BlocksRaycasts(go);
    s.emojiIndex = window->EmojiIndex();
    engine::GameObject* retry = go->Find("Panel/Retry");
    s.buttonAlpha = engine::CanvasGroup::AlphaOf(retry);
    s.buttonInteractable = engine::CanvasGroup::AllowsInteraction(retry);
    return s;
  };
  WindowState shown, afterRestart;
  std::map<std::string, engine::Rect> lostRects, restartedRects;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (i == kTapFrame - 1) {
      shown = stateOf(app);
      ASSERT_TRUE(engine::Display::Current()->Screenshot(lostShot));
      lostRects = Rects(app, elements);
    }
    if (i == kFrames - 1) {
      afterRestart = stateOf(app);
      restartedRects = Rects(app, elements);
    }
  };
  ASSERT_TRUE(replay.Run(kFrames, restartedShot.string())) << replay.failure;
  ASSERT_LT(replay.FirstFrame("failed"), kTapFrame - 30) << "the window needs time to show before the tap";
  EXPECT_EQ(replay.Story(), "started Level04, failed Level04, restart Level04, started Level04");
  EXPECT_EQ(replay.Errors(), "");

  // Shown: on, opaque, taking presses, with its button; the first picture used, the next queued.
  EXPECT_TRUE(shown.active);
  EXPECT_FLOAT_EQ(shown.alpha, 1.0f);
  EXPECT_TRUE(shown.blocksRaycasts);
  EXPECT_FLOAT_EQ(shown.buttonAlpha, 1.0f);
  EXPECT_TRUE(shown.buttonInteractable);
  EXPECT_EQ(shown.emojiIndex, 1);
  EXPECT_TRUE(lostRects["MainCanvas/LoseWindow/Panel/Retry"].Contains({kRetryX, kRetryY}));
  Check(Picture::Load(lostShot), lostRects,
        {{"the veil over the level", "sky", Near(kVeiled, 12), 0.95},
         {"the panel", "MainCanvas/LoseWindow/Panel", Near(kPanel, 8), 0.45},
         {"the sad face", "MainCanvas/LoseWindow/Panel/Emoji", Near(kEmojiYellow), 0.4},
         {"the retry button", "MainCanvas/LoseWindow/Panel/Retry", Near(kOrange), 0.5},
         {"its caption", "MainCanvas/LoseWindow/Panel/Retry", White, 0.04}});

  // The restart took the window and its button away with the failed level.
  EXPECT_FLOAT_EQ(afterRestart.alpha, 0.0f);
  EXPECT_FALSE(afterRestart.blocksRaycasts);
  EXPECT_FLOAT_EQ(afterRestart.buttonAlpha, 0.0f);
  Check(Picture::Load(restartedShot), restartedRects,
        {{"no veil", "sky", Near(kBackground, 6), 0.97},
         {"no sad face", "MainCanvas/LoseWindow/Panel/Emoji", Near(kEmojiYellow), 0.0, 0.02},
         {"no retry button", "MainCanvas/LoseWindow/Panel/Retry", Near(kOrange), 0.0, 0.02}});
}

}  // namespace
