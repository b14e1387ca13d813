/*
 * Checks when the hint, next-level and restart buttons appear, what a tap on them sets off, and
 * which message a failed hint request raises. Buttons hide through their canvas group and stay
 * active objects, so the tests read alpha, raycast blocking and interactability. Taps and hub
 * calls go in, and world.ad.seen collects the resulting events in order. Which advertisements are
 * available is fixed by the configuration given to the fixture's constructor, so a test that needs
 * another mix uses a derived fixture. Waiting loops have a frame limit, so a missing answer fails
 * a check and doesn't hang.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/base_button.h"
#include "game/ui/base_window.h"
#include "game/ui/hint_button.h"
#include "game/ui/next_level_button.h"
#include "tests/engine/ui/ui_test_support.h"
#include "tests/game/ui/ui_world.h"

namespace {

using rubout_test::FirstFrameAt;
using rubout_test::Placement;
using rubout_test::StateOf;
using Strings = std::vector<std::string>;

// The centres of the three 200 by 100 buttons, whose left edges are at x 100, 400 and 700: 100 +
// 200 / 2 = 200 and 100 + 100 / 2 = 150.
const engine::Vec2 kNext{200, 150};
const engine::Vec2 kHint{500, 150};
const engine::Vec2 kRestart{800, 150};

// The extra text is pasted directly after the type's value inside the same component, so it must
// be empty or begin with a comma. The children are list items without the surrounding brackets.
std::string ButtonAt(const std::string& name, const std::string& type, int x, bool shown,
                     const std::string& extra = "", const std::string& children = "") {
  const char* group =
      shown ? R"({"type": "CanvasGroup"})"
            : R"({"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false})";
  return R"({"name": ")" + name + R"(", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
       "sizeDelta": [200, 100], "anchoredPosition": [)" +
         std::to_string(x) + R"(, 100]},
      {"type": "Image"}, {"type": "Button"}, )" +
         group + R"(, {"type": ")" + type + "\"" + extra + R"(}], "children": [)" + children + "]}";
}

// The hint and after-level placements are set by the caller, the second being unavailable by
// default. The restart placement is never available, so a restart can follow within the tap that
// asks for it.
engine::SdkConfig Ads(engine::AdAvailability hint,
                      engine::AdAvailability interstitials = rubout_test::kNever) {
  engine::SdkConfig c = engine::SdkConfig::Defaults();
  c.placements["ad_rewarded_hint"] = Placement(hint, 1);
  c.placements["ad_interstitial_afterLevel"] = Placement(interstitials, 1);
  c.placements["ad_interstitial_restartLevel"] = Placement(rubout_test::kNever, 1);
  return c;
}

// The three level buttons on one canvas, and a stand-in for the level controller that starts a
// (cached) level inside every restart and next-level request, subscribed after the interface.
class LevelButtonsTest : public testing::Test {
 protected:
  // The default argument lets GoogleTest create the fixture without parameters, while a derived
  // fixture can pass its own configuration.
  explicit LevelButtonsTest(engine::SdkConfig config = Ads(rubout_test::kAlways)) : world(std::move(config)) {
    engine::GameObject* root = world.Make(
        R"({"name": "Canvas", "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "EventSystem"}],
          "children": [)" +
        ButtonAt("Next", "NextLevelButton", 100, false) + ", " +
        ButtonAt("Hint", "HintButton", 400, false,
                 R"(, "defaultObjects": ["@Hint/Bulb"], "loadingObjects": ["@Hint/Dots"])",
                 R"({"name": "Bulb"}, {"name": "Dots", "active": false})") +
        ", " + ButtonAt("Restart", "RestartButton", 700, true) + "]}");
    EXPECT_TRUE(root);
    next = root->Find("Next");
    hint = root->Find("Hint");
    restart = root->Find("Restart");
    // The level starts synchronously inside the request, so "started" is already in the log when
    // the tap returns.
    world.hub().OnRestartCalled.Subscribe([this] { StartLevel(); });
    world.hub().OnNextLevelCalled.Subscribe([this] { StartLevel(); });
    world.hub().OnLevelStarted.Subscribe([this] { world.ad.Note("started"); });
    world.rt().RunFrame();
  }

  void StartLevel() { world.hub().OnLevelStarted.Raise(); }
  // Interactability is left out on purpose of both checks, since a frozen button is still shown;
  // tests look at it separately. A group with alpha 0 that still blocks raycasts counts as neither
  // shown nor hidden.
  bool Shown(engine::GameObject* go) const { return StateOf(go).alpha == 1 && StateOf(go).blocksRaycasts; }
  bool Hidden(engine::GameObject* go) const { return StateOf(go).alpha == 0 && !StateOf(go).blocksRaycasts; }
  // Asks for both objects and the button's own flag, so a half-switched button fails this check as
  // well as DefaultLook.
  bool LoadingLook() const {
    return !hint->Find("Bulb")->activeSelf() && hint->Find("Dots")->activeSelf() &&
           hint->GetComponent<HintButton>()->IsLoadingState();
  }
  bool DefaultLook() const {
    return hint->Find("Bulb")->activeSelf() && !hint->Find("Dots")->activeSelf() &&
           !hint->GetComponent<HintButton>()->IsLoadingState();
  }

  rubout_test::UiWorld world;
  rubout_test::ScriptedPointer pointer{world.rt()};
  engine::GameObject* next = nullptr;
  engine::GameObject* hint = nullptr;
  engine::GameObject* restart = nullptr;
};

TEST_F(LevelButtonsTest, TheHintButtonShowsAtLevelStartsFromLevelThreeOn) {
  struct Case {
    int shown;
    bool visible;
  };
  // The list ends by going from 4 back to 2. That works because each pass first fails the level; a
  // level start alone would leave the button visible from the pass before.
  for (const Case& c : {Case{1, false}, Case{2, false}, Case{3, true}, Case{4, true}, Case{2, false}}) {
    SCOPED_TRACE(c.shown);
    world.hub().LevelFailed();  // hides it
    ASSERT_TRUE(Hidden(hint));
    world.ad.progress.SetLevelShowNumber(c.shown);
    StartLevel();
    EXPECT_EQ(Shown(hint), c.visible);
  }
  // A level start never hides it; a win does.
  world.ad.progress.SetLevelShowNumber(3);
  StartLevel();
  // Level 1 is too low to show the button, so if it is still visible after this start, it was left
  // over from level 3.
  world.ad.progress.SetLevelShowNumber(1);
  StartLevel();
  EXPECT_TRUE(Shown(hint));
  world.hub().LevelWon();
  EXPECT_TRUE(Hidden(hint));
}

// The button has to stay hidden although the shown number is still 3 and the granted hint starts a
// level, which would bring it up on an ordinary level.
TEST_F(LevelButtonsTest, AGrantedHintRestartsTheLevelAndKeepsTheButtonHidden) {
  world.ad.progress.SetLevelShowNumber(3);
  StartLevel();
  ASSERT_TRUE(Shown(hint));
  ASSERT_TRUE(DefaultLook());
  // Drops the "started" entry left by the StartLevel call above, so the comparison below sees just
  // what the tap caused.
  world.ad.seen.clear();

  pointer.Tap(kHint);
  EXPECT_TRUE(LoadingLook());
  pointer.Tap(kHint);  // ignored: the request is waiting
  for (int i = 0; i < 150 && !world.ad.hints->IsHintActive(); ++i) world.rt().RunFrame();
  ASSERT_TRUE(world.ad.hints->IsHintActive());
  // One request for two taps: the second tap came while the first was still waiting.
  EXPECT_EQ(world.ad.sdk.Count("show_rewarded"), 1);
  EXPECT_TRUE(DefaultLook());
  EXPECT_TRUE(Hidden(hint));
  EXPECT_EQ(world.ad.seen,
            (Strings{"reset (hint)", "restart (hint)", "pre-hint (hint)", "hint (hint)", "started (hint)"}));

  // During a hinted level the restart button only clicks.
  world.ad.seen.clear();
  // The sound shows that the tap did reach the button; the empty log shows that neither a reset
  // nor a restart followed.
  pointer.Tap(kRestart);
  EXPECT_TRUE(world.ClickSource()->isPlaying());
  EXPECT_TRUE(world.ad.seen.empty());
  // Nor does a later level start of the hinted level show the hint button.
  StartLevel();
  EXPECT_TRUE(Hidden(hint));
}

// The reset comes before the interstitial is asked for, and the restart after it. With that
// placement unavailable nothing has to be waited for, so the whole sequence is there as soon as
// the tap returns.
TEST_F(LevelButtonsTest, ARestartClickAsksForTheRestartWithItsInterstitial) {
  world.ad.seen.clear();
  pointer.Tap(kRestart);
  EXPECT_EQ(world.ad.seen, (Strings{"reset", "restart-interstitial", "restart", "started"}));
}

// A failed level must not bring the button up; a win does, and the restart call hides it again.
TEST_F(LevelButtonsTest, TheNextLevelButtonComesWithAWinAndGoesWithTheReset) {
  world.hub().LevelFailed();
  EXPECT_TRUE(Hidden(next));
  world.hub().LevelWon();
  EXPECT_TRUE(Shown(next));
  EXPECT_TRUE(StateOf(next).interactable);
  world.hub().RestartCalled(false);
  EXPECT_TRUE(Hidden(next));
}

// Shown level 1: no interstitial, so the next level starts inside the click; the button still
// ignores clicks for five seconds after it.
TEST_F(LevelButtonsTest, ANextLevelClickFreezesTheButtonForFiveSeconds) {
  world.hub().LevelWon();
  world.ad.seen.clear();
  pointer.Tap(kNext);
  EXPECT_EQ(world.ad.seen, (Strings{"reset", "started"}));
  EXPECT_TRUE(Hidden(next));
  // Stops two frames short of the first frame at which the freeze time is reached and expects the
  // button to be frozen still; the next two frames take it past that point. The reset ran inside
  // the click here and didn't end the freeze, unlike a reset that comes later.
  world.rt().RunFrames(FirstFrameAt(NextLevelButton::FreezeSeconds) - 2);
  EXPECT_FALSE(StateOf(next).interactable);
  world.rt().RunFrames(2);
  EXPECT_TRUE(StateOf(next).interactable);
}

class NextLevelWithInterstitialTest : public LevelButtonsTest {
 protected:
  NextLevelWithInterstitialTest() : LevelButtonsTest(Ads(rubout_test::kAlways, rubout_test::kAlways)) {}
};

// With an interstitial the freeze holds the visible button until the advertisement closes and the
// reset ends it.
TEST_F(NextLevelWithInterstitialTest, TheFreezeHoldsUntilTheInterstitialCloses) {
  // The shown number is raised because level 1 gets no interstitial, whatever the configuration
  // allows.
  world.ad.progress.SetLevelShowNumber(9);
  world.hub().LevelWon();
  world.ad.seen.clear();
  pointer.Tap(kNext);
  EXPECT_EQ(world.ad.sdk.Count("show_interstitial"), 1);
  // Neither the reset nor the next level may run while the advertisement is open, so the log has
  // to be empty here.
  EXPECT_TRUE(world.ad.seen.empty());
  EXPECT_TRUE(Shown(next));
  EXPECT_FALSE(StateOf(next).interactable);
  // A tap during the freeze; the count checked after the wait is still 1, so it didn't ask for a
  // second advertisement.
  pointer.Tap(kNext);
  for (int i = 0; i < 120 && world.ad.seen.empty(); ++i) world.rt().RunFrame();
  EXPECT_EQ(world.ad.seen, (Strings{"reset", "started"}));
  EXPECT_EQ(world.ad.sdk.Count("show_interstitial"), 1);
  EXPECT_TRUE(Hidden(next));
  // The reset's freeze release leaves the hidden button's group interactable.
  EXPECT_TRUE(StateOf(next).interactable);
}

// No placement is available in this fixture, so a hint request can't succeed, and the echo reply
// decides which of the two messages appears.
class ConnectionMessagesTest : public testing::Test {
 protected:
  explicit ConnectionMessagesTest(engine::SdkConfig config = Ads(rubout_test::kNever))
      : world(std::move(config)) {}

  void SetUp() override {
    // Both windows fill the canvas and have their Ok button at the same place, so one tap position
    // closes whichever message is up.
    auto window = [](const std::string& name) {
      return R"({"name": ")" + name + R"(", "components": [
          {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
          {"type": "CanvasGroup"},
          {"type": "DefaultWindow", "CloseButtons": ["@)" +
             name + R"(/Ok:BaseButton"]}], "children": [)" + ButtonAt("Ok", "DefaultButton", 100, true) +
             "]}";
    };
    root = world.Make(R"({"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}, {"type": "EventSystem"},
                       {"type": "ConnectionUI", "noConnectionWindow": "@NoConnection:DefaultWindow",
                        "badConnectionWindow": "@BadConnection:DefaultWindow"}],
        "children": [)" +
                      window("NoConnection") + ", " + window("BadConnection") + "]}");
    ASSERT_TRUE(root);
    world.rt().RunFrame();
  }
  engine::GameObject* No() const { return root->Find("NoConnection"); }
  engine::GameObject* Bad() const { return root->Find("BadConnection"); }
  // Looks at alpha alone, which is enough to tell whether the player sees the message.
  bool Visible(engine::GameObject* go) const { return StateOf(go).alpha == 1; }

  rubout_test::UiWorld world;
  engine::GameObject* root = nullptr;
};

TEST_F(ConnectionMessagesTest, BothStartHiddenAndEachRequestRaisesAtMostOne) {
  EXPECT_FALSE(Visible(No()));
  EXPECT_FALSE(Visible(Bad()));
  struct Case {
    const char* what;
    double echoReplyAt;  // negative: no reply
    bool noConnection;
    bool badConnection;
  };
  const Case cases[] = {
      {"no reply to the echo", -1, true, false},
      {"connected, but no advertisement comes", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.ad.echo->replyAt = c.echoReplyAt;
    // Stays empty until the callback runs, which keeps "no answer yet" apart from a refusal. An
    // empty value doesn't equal false, so the check after the loop also fails if the wait ran out.
    std::optional<bool> result;
    world.ad.hints->RequestHint([&](bool r) { result = r; });
    for (int i = 0; i < 900 && !result; ++i) world.rt().RunFrame();
    EXPECT_EQ(result, false);
    EXPECT_EQ(Visible(No()), c.noConnection);
    EXPECT_EQ(Visible(Bad()), c.badConnection);
    // Each message closes through its own button.
    rubout_test::ScriptedPointer pointer(world.rt());
    pointer.Tap({200, 150});
    // Both windows must be hidden again before the next case, which expects its own message and
    // not the one left by the case before.
    EXPECT_FALSE(Visible(No()));
    EXPECT_FALSE(Visible(Bad()));
  }
}

}  // namespace
