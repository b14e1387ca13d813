/*
 * Checks pointer input from its two sources, a JSON script played by frame number and SDL events
 * polled from the queue. Both write to the same static Input state, so tests reset it first. Every
 * simulated frame calls BeginFrame, then applies the script or polls, and then reads the state.
 * The rest covers script errors, which must name the file and the offending event.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/input/sdl_input.h"
#include "tests/engine/render/gl_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Input;
using engine::InputScript;
using engine::Vec2;

// A copy of the pointer state after one frame, kept because the next BeginFrame and Apply change
// the shared original.
struct FrameState {
  bool down, held, up;
  Vec2 position;
};

// Replays the script from frame 0 on a reset pointer and returns one state per frame, so the index
// in the result is the frame number.
std::vector<FrameState> Play(const InputScript& script, int frames) {
  Input::Reset();
  std::vector<FrameState> out;
  for (int f = 0; f < frames; ++f) {
    Input::BeginFrame();
    script.Apply(f);
    out.push_back({Input::PointerDown(), Input::PointerHeld(), Input::PointerUp(), Input::PointerPosition()});
  }
  return out;
}

TEST(InputScriptTest, GivesDownHeldAndUpOnTheScriptedFramesAndGlidesBetweenEvents) {
  std::string error;
  auto script = InputScript::Parse(R"({
    // a stroke across the screen
    "events": [
      {"frame": 2, "type": "down", "x": 100, "y": 200},
      {"frame": 6, "type": "move", "x": 500, "y": 200},
      {"frame": 8, "type": "up",   "x": 500, "y": 600}
    ]})",
                                   "stroke.json", &error);
  ASSERT_TRUE(script) << error;
  // Eleven frames run past the release at frame 8, so the resting state afterwards is seen too.
  const auto frames = Play(*script, 11);
  for (int f = 0; f < 11; ++f) {
    EXPECT_EQ(frames[f].down, f == 2) << f;
    // Held starts with the down frame and already ends on the up frame: true for frames 2 to 7.
    EXPECT_EQ(frames[f].held, f >= 2 && f < 8) << f;
    EXPECT_EQ(frames[f].up, f == 8) << f;
  }
  EXPECT_EQ(frames[2].position, Vec2(100, 200));
  // Frame 4 is (4 - 2) / (6 - 2) = 0.5 of the way, so x is 100 + 0.5 * 400 = 300.
  EXPECT_EQ(frames[4].position, Vec2(300, 200));  // half way to frame 6
  EXPECT_EQ(frames[6].position, Vec2(500, 200));
  EXPECT_EQ(frames[7].position, Vec2(500, 400));  // half way to the release point
  EXPECT_EQ(frames[8].position, Vec2(500, 600));
  EXPECT_EQ(frames[10].position, Vec2(500, 600));  // released: stays put
}

TEST(InputScriptTest, TapDownAndUpInOneFrame) {
  std::string error;
  auto script = InputScript::Parse(
      R"({"events":[{"frame":0,"type":"down","x":1,"y":2},{"frame":0,"type":"up","x":1,"y":2}]})", "tap",
      &error);
  ASSERT_TRUE(script) << error;
  const auto frames = Play(*script, 2);
  EXPECT_TRUE(frames[0].down);
  EXPECT_TRUE(frames[0].up);
  // Held tells the state at the end of the frame, so a tap within one frame gives both edges but
  // is not held.
  EXPECT_FALSE(frames[0].held);
  EXPECT_FALSE(frames[1].down || frames[1].up || frames[1].held);
}

struct BadScript {
  const char* name;
  const char* text;
  const char* fragment;  // expected in the error
};

class BadInputScriptTest : public testing::TestWithParam<BadScript> {};

TEST_P(BadInputScriptTest, IsAnErrorNamingTheFileAndEvent) {
  std::string error;
  EXPECT_FALSE(InputScript::Parse(GetParam().text, "script.json", &error));
  EXPECT_NE(error.find("script.json"), std::string::npos) << error;
  EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// Event indices in the messages count from 0, so the second event is events[1]. The last argument
// turns each case's name into the test's suffix, which GoogleTest limits to letters, digits and
// underscores; the names must also be unique.
INSTANTIATE_TEST_SUITE_P(
    Scripts, BadInputScriptTest,
    testing::Values(
        BadScript{"not_json", "{\"events\": [", "not valid JSON"},
        BadScript{"no_events", "{}", "\"events\" must be an array"},
        BadScript{"unknown_type", R"({"events":[{"frame":0,"type":"tap","x":0,"y":0}]})",
                  "events[0]: \"type\""},
        BadScript{"fractional_frame", R"({"events":[{"frame":1.5,"type":"down","x":0,"y":0}]})",
                  "events[0]: \"frame\""},
        BadScript{"negative_frame", R"({"events":[{"frame":-1,"type":"down","x":0,"y":0}]})",
                  "events[0]: \"frame\""},
        BadScript{"missing_y", R"({"events":[{"frame":0,"type":"down","x":0}]})", "events[0]: \"y\""},
        BadScript{"string_x", R"({"events":[{"frame":0,"type":"down","x":"0","y":0}]})", "events[0]: \"x\""},
        BadScript{"huge_x", R"({"events":[{"frame":0,"type":"down","x":1e300,"y":0}]})",
                  "events[0]: position"},
        BadScript{"frames_backwards",
                  R"({"events":[{"frame":5,"type":"down","x":0,"y":0},{"frame":3,"type":"up","x":0,"y":0}]})",
                  "events[1]: frame 3"},
        BadScript{"move_while_up", R"({"events":[{"frame":0,"type":"move","x":0,"y":0}]})",
                  "events[0]: \"move\""},
        BadScript{
            "down_twice",
            R"({"events":[{"frame":0,"type":"down","x":0,"y":0},{"frame":1,"type":"down","x":0,"y":0}]})",
            "events[1]: \"down\""},
        BadScript{"unknown_field", R"({"events":[{"frame":0,"type":"down","x":0,"y":0,"z":1}]})",
                  "events[0]: unknown"},
        BadScript{"duplicate_key", R"({"events":[{"frame":0,"frame":1,"type":"down","x":0,"y":0}]})",
                  "duplicate key"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(InputScriptTest, MissingFileIsAnErrorNamingIt) {
  rubout_test::TempDir dir;
  std::string error;
  EXPECT_FALSE(InputScript::Load(dir / "none.json", &error));
  EXPECT_NE(error.find("none.json"), std::string::npos);
  // An empty event list is a valid script, unlike a missing "events" field.
  std::ofstream(dir / "ok.json") << R"({"events":[]})";
  EXPECT_TRUE(InputScript::Load(dir / "ok.json", &error));
}

class SdlInputTest : public rubout_test::GlTest {
 protected:
  void SetUp() override {
    GlTest::SetUp();
    Input::Reset();
    // The SDL queue is shared by the whole process; events left from window creation or an earlier
    // test would otherwise be polled here.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // SDL copies the event into its queue, so passing the address of a parameter is fine.
  static void Push(SDL_Event e) { SDL_PushEvent(&e); }
  static SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    // SDL_Event is a union, so the coordinates must go into the member that matches the event
    // type.
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
    } else {
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    return e;
  }
  // Finger coordinates are fractions of the window from 0 to 1, with y growing downward, unlike
  // the pixel values of the mouse.
  static SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
  }
  void Frame(engine::SdlInput& input) {
    // Starts the new frame before polling, so that the down and up edges of the last frame are
    // cleared and new ones survive.
    Input::BeginFrame();
    input.Poll();
  }
};

TEST_F(SdlInputTest, MouseButtonDrivesThePointerInLogicalPixels) {
  engine::SdlInput input(display());
  // The headless window is the logical screen itself: window y 0 is logical y 2340.
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 100, 340));
  Frame(input);
  EXPECT_TRUE(Input::PointerDown());
  EXPECT_TRUE(Input::PointerHeld());
  // Window y 340 lies that far below the top, so logical y is 2340 - 340 = 2000.
  EXPECT_EQ(Input::PointerPosition(), Vec2(100, 2000));
  Push(Mouse(SDL_MOUSEMOTION, 200, 340));
  Frame(input);
  EXPECT_FALSE(Input::PointerDown());
  EXPECT_EQ(Input::PointerPosition(), Vec2(200, 2000));
  Push(Mouse(SDL_MOUSEBUTTONUP, 300, 340));
  Frame(input);
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
  // The release carries its own position, 300, which counts even without a motion event before it.
  EXPECT_EQ(Input::PointerPosition(), Vec2(300, 2000));
}

TEST_F(SdlInputTest, FocusLossReleasesAHeldPointer) {
  engine::SdlInput input(display());
  Push(Mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  Frame(input);
  SDL_Event focus{};
  focus.type = SDL_WINDOWEVENT;
  focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  // No button release is pushed: losing focus alone has to end the press, or the pointer would
  // stay held.
  Push(focus);
  Frame(input);
  EXPECT_TRUE(Input::PointerUp());
  EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(SdlInputTest, OnlyTheFirstFingerCounts) {
  engine::SdlInput input(display());
  Push(Finger(SDL_FINGERDOWN, 7, 0.5f, 0.5f));
  Push(Finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f));
  Frame(input);
  EXPECT_TRUE(Input::PointerDown());
  // Half of 1080 by 2340 is (540, 1170); the second finger, pressed in the same frame, must not
  // move it.
  EXPECT_EQ(Input::PointerPosition(), Vec2(540, 1170));
  Push(Finger(SDL_FINGERMOTION, 8, 0.2f, 0.2f));
  Push(Finger(SDL_FINGERUP, 8, 0.2f, 0.2f));
  // The motion and lift of finger 8 must neither drag nor release the pointer that finger 7 holds.
  Frame(input);
  EXPECT_TRUE(Input::PointerHeld());
  EXPECT_EQ(Input::PointerPosition(), Vec2(540, 1170));
  Push(Finger(SDL_FINGERUP, 7, 0.25f, 0.75f));
  Frame(input);
  EXPECT_TRUE(Input::PointerUp());
  // x is 0.25 * 1080 = 270 and y is flipped: (1 - 0.75) * 2340 = 585.
  EXPECT_EQ(Input::PointerPosition(), Vec2(270, 585));
}

TEST_F(SdlInputTest, QuitIsReported) {
  engine::SdlInput input(display());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Frame(input);
  EXPECT_TRUE(input.quitRequested());
}

}  // namespace
