#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelRoot;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_23.json"); }

// Water particles inside the glass (walls at x 2.11 and 4.59, rim at y -2) and over the socket's
// side of the table (left of the trough, below its floor).
struct Water {
  int inGlass = 0;
  int onSocketSide = 0;
};

Water Count(engine::GameObject& level) {
  Water w;
  for (const auto& drop : level.Find("Water")->children()) {
    const engine::Vec3 p = drop->transform().position();
    w.inGlass += (p.x > 2.11f && p.x < 4.59f && p.y < -2.0f) ? 1 : 0;
    w.onSocketSide += (p.x < -2.2f && p.y < 0.0f) ? 1 : 0;
  }
  return w;
}

// Which gate's cut-off piece the hinges caught, by the hinge's name.
std::string PinnedBy(engine::GameObject& level) {
  std::string out;
  for (const char* side : {"Left", "Right"}) {
    auto* hinge = level.Find(std::string(side) + "Hinge")->GetComponent<engine::Rigidbody2D>();
    for (const auto& child : level.children()) {
      auto* joint = child->GetComponent<engine::HingeJoint2D>();
      if (child->name().rfind(std::string(side) + "Gate_", 0) == 0 && joint &&
          joint->connectedBody() == hinge)
        out += side;
    }
  }
  return out;
}

TEST(Level23, WipingTheRightGatesFootPoursTheWaterIntoTheGlass) {
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level23", "level_23_win.json");
  Water atWin{-1, -1};
  std::string pinned;
  bool sparks = true;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* level = LevelRoot(app);
    if (!level || atWin.inGlass >= 0 || replay.Count("won") == 0) return;
    atWin = Count(*level);
    pinned = PinnedBy(*level);
    sparks = level->Find("Socket/Sparks")->activeSelf();
  };
  ASSERT_TRUE(replay.Run(360)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level23, won Level23");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(pinned, "Right") << "the right gate swung open from its hinge; the left one stayed shut";
  EXPECT_GE(atWin.inGlass, 20);
  EXPECT_EQ(atWin.onSocketSide, 0);
  EXPECT_FALSE(sparks);
}

struct LoseCase {
  const char* name;
  std::string script;  // a file in tests/e2e/scripts, or empty for `events`
  std::string events;
  int frames;
  bool socketWet;  // lost at the socket, not by the glass's countdown
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level23Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level23Lose, TheLevelIsLost) {
  const LoseCase& c = GetParam();
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level23", c.events, c.script);
  Water end;
  bool sparks = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* level = LevelRoot(app);
    if (!level) return;
    sparks = sparks || level->Find("Socket/Sparks")->activeSelf();
    if (replay.Count("failed") == 0) end = Count(*level);
  };
  ASSERT_TRUE(replay.Run(c.frames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level23, failed Level23");
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_EQ(end.inGlass, 0);
  EXPECT_EQ(sparks, c.socketWet);
  if (c.socketWet)
    EXPECT_GT(end.onSocketSide, 0);
  else
    EXPECT_EQ(end.onSocketSide, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cuts, Level23Lose,
    testing::Values(LoseCase{"LeftGateOverTheSocket", "level_23_lose.json", "", 240, true},
                    // Above the water the cut frees only the gate's top: the stub holds the water and the
                    // glass's countdown runs out.
                    LoseCase{"RightGateTooHigh", "", rubout_test::Stroke(30, 660, 1410, 880, 1410, 20), 420,
                             false}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint the right gate's foot pulses and the rest of that gate is held until it is wiped;
// then the gate swings open, the water runs and the hinted level is won.
TEST(Level23, WithAHintTheRightGatesFootIsWhatToWipe) {
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level23", "level_23_hint.json");
  rubout_test::HintWatcher hints;
  Water atWin{-1, -1};
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* level = LevelRoot(app);
    if (!level || atWin.inGlass >= 0) return;
    if (replay.Count("won") == 0) {
      hints.Observe(app, i);
    } else {
      atWin = Count(*level);
    }
  };
  ASSERT_TRUE(replay.Run(600)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level23, restart Level23, started Level23, won Level23");
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_TRUE(hints.shown);
  EXPECT_TRUE(hints.someHeld);
  EXPECT_TRUE(hints.won);
  EXPECT_GE(atWin.inGlass, 20);
}

}  // namespace
