/*
 * Drives an Animator through whole frames of a headless-style Runtime and checks which state it is
 * in and what its clips write to localPosition.x. The fixture builds one door object from the
 * kDoor controller; tests then set triggers, run a counted number of frames and read the result. A
 * trigger takes effect in the next frame run, not inside SetTrigger. The later tests leave the
 * fixture aside and check how controllers are loaded from files and how bad ones are refused.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "tests/support/param_name.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AnimatorController;

// The four clips write distinct x values (Idle 0, Won 10 to 20, Lost -5, Rest 99), so X() tells
// which clip is playing or how two are mixed. Changing a key or a duration here changes the
// numbers and frame counts in the tests below.
constexpr const char* kDoor = R"({
  "name": "Door",
  "triggers": ["OnLevelWon", "OnLevelFailed"],
  "defaultState": "Idle",
  "states": [
    {"name": "Idle", "clip": {"wrapMode": "loop",
       "curves": [{"property": "localPosition.x", "keys": [[0, 0], [1, 0]]}]}},
    {"name": "Won", "clip": {"curves": [{"property": "localPosition.x", "keys": [[0, 10], [0.5, 20]]}]}},
    {"name": "Lost", "clip": {"curves": [{"property": "localPosition.x", "keys": [[0, -5], [0.1, -5]]}]}},
    {"name": "Rest", "clip": {"curves": [{"property": "localPosition.x", "keys": [[0, 99], [1, 99]]}]}}
  ],
  "transitions": [
    {"from": "Idle", "to": "Won", "trigger": "OnLevelWon"},
    {"from": "*", "to": "Lost", "trigger": "OnLevelFailed", "duration": 0.1},
    {"from": "Won", "to": "Rest", "exitTime": 1}
  ]})";

class AnimatorTest : public testing::Test {
 protected:
  // Runs one frame at the end, so the test bodies count their frames from an animator that is
  // already in Idle. The check on the controller is an EXPECT because gtest's fatal ASSERT macros
  // return from the function and can't be used in a constructor.
  AnimatorTest() {
    go = rt.scene().CreateGameObject("Door");
    animator = go->AddComponent<engine::Animator>();
    auto ctl = AnimatorController::Parse(kDoor, "door.json");
    EXPECT_TRUE(ctl);
    animator->SetController(ctl);
    rt.RunFrame();
  }
  float X() const { return go->transform().localPosition().x; }

  engine::Runtime rt;
  engine::GameObject* go;
  engine::Animator* animator;
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndATriggerMovesIt) {
  EXPECT_EQ(animator->currentState(), "Idle");
  rt.RunFrames(5);
  EXPECT_EQ(animator->currentState(), "Idle");
  animator->SetTrigger("OnLevelWon");
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Won");
  EXPECT_FLOAT_EQ(X(), 10);
  EXPECT_FALSE(animator->IsTriggerSet("OnLevelWon"));  // taken by the transition
}

TEST_F(AnimatorTest, ATriggerWithoutATransitionFromHereWaitsUntilOneTakesIt) {
  animator->SetTrigger("OnLevelWon");
  rt.RunFrame();
  ASSERT_EQ(animator->currentState(), "Won");
  // The first trigger was used up on the way into Won, so this sets it afresh. Won leaves by exit
  // time alone, and three frames are far short of its 0.5 s clip.
  animator->SetTrigger("OnLevelWon");  // Won has no transition on it
  rt.RunFrames(3);
  EXPECT_EQ(animator->currentState(), "Won");
  EXPECT_TRUE(animator->IsTriggerSet("OnLevelWon"));
}

// The "*" transition also matches Idle. currentState() names the target from the first frame of
// the fade, while the position still comes from the state being left.
TEST_F(AnimatorTest, AnyStateTransitionCrossFades) {
  animator->SetTrigger("OnLevelFailed");
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Lost");
  EXPECT_TRUE(animator->IsInTransition());
  EXPECT_NEAR(X(), 0, 1e-4f);  // weight 0 in its first frame: Idle's 0 all through
  rt.RunFrames(3);
  // A 0.1 s fade takes 6 frames of 1/60 s, so after 3 of them the weight is 0.5: 0 * 0.5 + -5 *
  // 0.5 = -2.5.
  EXPECT_NEAR(X(), -5 * 0.5f, 1e-3f);  // halfway through 6 frames of fade
  rt.RunFrames(3);
  EXPECT_NEAR(X(), -5, 1e-3f);
  EXPECT_FALSE(animator->IsInTransition());
}

TEST_F(AnimatorTest, ExitTimeMovesOnWhenTheClipHasPlayed) {
  animator->SetTrigger("OnLevelWon");
  rt.RunFrame();
  // The frame that enters Won shows its clip at time 0, so 30 more frames bring it to 0.5 s and x
  // to its last key, 20. The exit is taken one frame later, which is why Won is still current
  // here.
  rt.RunFrames(30);  // a 0.5 s clip: its normalised time reaches 1
  EXPECT_EQ(animator->currentState(), "Won");
  EXPECT_NEAR(X(), 20, 1e-3f);
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Rest");
  EXPECT_FLOAT_EQ(X(), 99);
}

TEST_F(AnimatorTest, UnknownTriggerIsAWarningNamingTheObject) {
  // Must exist before SetTrigger, since the warning is logged by that call and not by the next
  // frame.
  engine::LogCapture log;
  animator->SetTrigger("OnLevelWonn");
  EXPECT_TRUE(log.Contains("'Door'", engine::LogLevel::Warning));
  EXPECT_TRUE(log.Contains("OnLevelWonn", engine::LogLevel::Warning));
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST_F(AnimatorTest, ReenablingStartsAgainFromTheDefaultState) {
  animator->SetTrigger("OnLevelWon");
  rt.RunFrame();
  // No frame runs between the two calls, so switching off and on is enough to restart. The trigger
  // was already consumed, so nothing moves the animator out of Idle again.
  go->SetActive(false);
  go->SetActive(true);
  rt.RunFrame();
  EXPECT_EQ(animator->currentState(), "Idle");
}

TEST(AnimatorControllerTest, ClipsByReferenceLoadRelativeToTheFile) {
  rubout_test::TempDir dir;
  // The stream is a temporary that closes at the end of the statement, so the text is on disk
  // before LoadFile reads it.
  std::ofstream(dir / "spin.json")
      << R"({"curves": [{"property": "localRotation", "keys": [[0, 0], [1, 90]]}]})";
  std::ofstream(dir / "ctl.json")
      << R"({"triggers": ["Go"], "states": [{"name": "Still"}, {"name": "Spin", "clip": "spin.json"}],
      "transitions": [{"from": "Still", "to": "Spin", "trigger": "Go"}]})";
  auto ctl = AnimatorController::LoadFile(dir / "ctl.json");
  ASSERT_TRUE(ctl);
  // The file gives no defaultState, so the first state listed is used. Still has no clip either,
  // which is allowed.
  EXPECT_EQ(ctl->defaultState(), "Still");
  ASSERT_TRUE(ctl->FindState("Spin"));
  ASSERT_TRUE(ctl->FindState("Spin")->clip);
  EXPECT_FLOAT_EQ(ctl->FindState("Spin")->clip->length(), 1);
}

// A controller text that must be refused, and the path of the offending field, which is looked for
// in the logged error.
struct BadController {
  const char* text;
  const char* field;
};

class BadControllerTest : public testing::TestWithParam<BadController> {};

TEST_P(BadControllerTest, IsRefusedNamingTheFileAndField) {
  engine::LogCapture log;
  EXPECT_FALSE(AnimatorController::Parse(GetParam().text, "door.json"));
  // Fatal, because the next line takes the last log entry and needs one to be there.
  ASSERT_EQ(log.Count(engine::LogLevel::Error), 1);
  const std::string line = log.Entries().back().text;
  EXPECT_NE(line.find("door.json"), std::string::npos) << line;
  EXPECT_NE(line.find(GetParam().field), std::string::npos) << line;
}

// Two cases share the field transitions[0].trigger, and gtest needs distinct test names, so the
// name function is handed the index as well as the field. A transition giving just its target is
// reported at its trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadControllerTest,
    testing::Values(
        BadController{R"({"states": []})", "states"},
        BadController{R"({"states": [{"name": "A"}, {"name": "A"}]})", "states[1].name"},
        BadController{R"({"states": [{"name": "A"}], "defaultState": "B"})", "defaultState"},
        BadController{
            R"({"states": [{"name": "A"}], "transitions": [{"from": "A", "to": "B", "trigger": "T"}]})",
            "transitions[0].to"},
        BadController{
            R"({"triggers": ["T"], "states": [{"name": "A"}], "transitions": [{"from": "A", "to": "A", "trigger": "U"}]})",
            "transitions[0].trigger"},
        BadController{R"({"states": [{"name": "A"}], "transitions": [{"to": "A"}]})",
                      "transitions[0].trigger"},
        BadController{R"({"states": [{"name": "A", "clip": "a.json"}]})", "states[0].clip"},
        BadController{
            R"({"states": [{"name": "A", "clip": {"curves": [{"property": "x", "keys": [[0, 1]]}]}}]})",
            "states[0].clip.curves[0].property"}),
    [](const auto& info) { return rubout_test::ParamName(info.param.field, info.index); });

}  // namespace
