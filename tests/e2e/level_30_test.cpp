#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <string>

#include "app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/physics/rigidbody2d.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::LevelPart;
using rubout_test::Replay;

int Position() { return rubout_test::LevelPosition("levels/level_30.json"); }

// The socket's inside spans x -4.55..-3.15 and y -5.43..-4.03.
bool InSocket(engine::Vec3 p) { return p.x > -4.6f && p.x < -3.1f && p.y > -5.5f && p.y < -4.0f; }

bool Shown(app::Application& app, const std::string& path) {
  engine::GameObject* object = LevelPart(app, path);
  return object && object->activeInHierarchy();
}

// Through the first wall, wait for the ball to come to rest against the second, then through the
// second: the ball rolls on into the socket inside the clock's five seconds and the lamp lights.
TEST(Level30, TheSecondWallOnceTheBallRestsAgainstItLetsItIntoTheSocketInTime) {
  constexpr std::int64_t kFrames = 560;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.OnLevel("Level30", "level_30_win.json");
  engine::Vec3 resting, ball;
  bool lampOn = false, clockShown = false;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    engine::GameObject* body = LevelPart(app, "Ball");
    if (!body) return;
    ball = body->transform().position();
    // Just before the second stroke, which the level starts at its own frame 360.
    if (i == replay.FirstFrame("started") + 355) resting = ball;
    lampOn = lampOn || Shown(app, "Socket/Lamp/On");
    clockShown = clockShown || Shown(app, "Timer/Hand");
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level30, won Level30");
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  // The second wall's face is at x 1.8, on the lower girder.
  EXPECT_NEAR(resting.x, 2.27f, 0.1f) << "held by the second wall";
  EXPECT_TRUE(InSocket(ball)) << ball.x << ", " << ball.y;
  EXPECT_TRUE(lampOn);
  EXPECT_TRUE(clockShown);
}

struct LoseCase {
  const char* name;
  std::string events;  // empty: level_30_lose.json
};

void PrintTo(const LoseCase& c, std::ostream* os) { *os << c.name; }

class Level30Lose : public testing::TestWithParam<LoseCase> {};

TEST_P(Level30Lose, TheClockRunsOutBeforeTheBallGetsHome) {
  constexpr std::int64_t kFrames = 560;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.OnLevelEventsOr("Level30", GetParam().events, "level_30_lose.json");
  engine::Vec3 ball;
  bool ringing = false;
  replay.onFrame = [&](app::Application& app, std::int64_t) {
    engine::GameObject* body = LevelPart(app, "Ball");
    if (body && replay.Count("failed") == 0) ball = body->transform().position();
    ringing = ringing || Shown(app, "Timer/Ring");
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level30, failed Level30");
  EXPECT_FALSE(replay.LevelCompletedLogged(at + 1));
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), at);
  EXPECT_EQ(replay.Errors(), "");
  // The lose comes five seconds after the second wall's first touch; the ball is then still on its
  // way.
  EXPECT_GE(replay.FirstFrame("failed") - replay.FirstFrame("started"), 330) << replay.FirstFrame("failed");
  EXPECT_FALSE(InSocket(ball)) << ball.x << ", " << ball.y;
  EXPECT_TRUE(ringing) << "the dial rings at the limit";
}

INSTANTIATE_TEST_SUITE_P(
    Orders, Level30Lose,
    testing::Values(
        LoseCase{"SecondWallFirst", ""},
        // The right order, but the second wall at once: the ball is still up on the first girder.
        LoseCase{"SecondWallTooSoon",
                 R"({"frame":30,"type":"down","x":110,"y":1174},{"frame":50,"type":"move","x":380,"y":1174},
                    {"frame":51,"type":"up","x":380,"y":1174},{"frame":100,"type":"down","x":690,"y":730},
                    {"frame":110,"type":"move","x":690,"y":750},{"frame":111,"type":"up","x":690,"y":750})"}),
    [](const testing::TestParamInfo<LoseCase>& info) { return std::string(info.param.name); });

// With a hint there is no clock, both walls' feet are marked and the ball is held until both are
// rubbed out; then it rolls the whole way into the socket and the hinted level is won.
TEST(Level30, WithAHintBothWallsAreMarkedAndThereIsNoClock) {
  constexpr std::int64_t kFrames = 1000;
  const int at = Position();
  Replay replay;
  replay.StartAt(at);
  replay.RequestHint();
  replay.OnLevel("Level30", "level_30_hint.json");
  bool clockShown = false, heldBetween = false;
  std::int64_t hintedStart = -1;
  engine::Vec3 ball;
  replay.onFrame = [&](app::Application& app, std::int64_t i) {
    if (replay.Count("started") != 2) return;
    engine::GameObject* body = LevelPart(app, "Ball");
    if (!body) return;
    if (hintedStart < 0) hintedStart = i;
    clockShown = clockShown || Shown(app, "Timer");
    // After the first wall's mark is rubbed out, before the second's.
    if (i == hintedStart + 125) heldBetween = !body->GetComponent<engine::Rigidbody2D>()->simulated();
    ball = body->transform().position();
  };
  ASSERT_TRUE(replay.Run(kFrames)) << replay.failure;
  EXPECT_EQ(replay.Story(), "started Level30, restart Level30, started Level30, won Level30");
  EXPECT_TRUE(replay.HintAdvertisementEarned()) << replay.SdkLog();
  EXPECT_TRUE(replay.LevelCompletedLogged(at + 1)) << replay.SdkLog();
  EXPECT_EQ(replay.Errors(), "");
  EXPECT_FALSE(clockShown) << "the hint takes the clock away";
  EXPECT_TRUE(heldBetween) << "the ball waits for both marks";
  EXPECT_TRUE(InSocket(ball)) << ball.x << ", " << ball.y;
}

}  // namespace
