/*
 * Checks how a window item shows and hides: at once, after a delay, by fading or by playing a
 * clip. A test builds an item from JSON, calls Show() or Hide(), runs a chosen number of frames
 * and compares the canvas group's alpha and input flags with the item's own record of its state.
 * That record, isShownNow, stays empty until a transition completes, while inTransitionNow is true
 * as long as one runs or waits. Later requests replace running ones unless the caller asks for the
 * state to be considered.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "game/ui/base_window.h"
#include "game/ui/ui_show_hide_transition.h"
#include "tests/game/ui/ui_world.h"

namespace {

using rubout_test::GroupState;
using rubout_test::StateOf;

// The time one frame adds to a fade or a delay, in seconds; the expected alphas are built from it.
constexpr float kStep = 1.0f / 60.0f;

// Filled by position in the tests, so the order of the fields matters: {0, 0.5f, 0, true} is a
// hide fade of half a second on a visible item. startShown sets only the canvas group, so
// isShownNow is empty at first even then.
struct ItemSetup {
  float showDuration = 0;
  float hideDuration = 0;
  float delay = 0;
  bool startShown = false;
};

class UiTransitionTest : public testing::Test {
 protected:
  DefaultWindow* MakeItem(const ItemSetup& s) {
    const std::string start = s.startShown ? R"("alpha": 1, "interactable": true, "blocksRaycasts": true)"
                                           : R"("alpha": 0, "interactable": false, "blocksRaycasts": false)";
    engine::GameObject* root =
        world.Make(R"({"name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Item", "components": [
        {"type": "RectTransform", "sizeDelta": [300, 200]},
        {"type": "CanvasGroup", )" +
                   start + R"(},
        {"type": "DefaultWindow", "showDuration": )" +
                   std::to_string(s.showDuration) + R"(, "hideDuration": )" + std::to_string(s.hideDuration) +
                   R"(, "delay": )" + std::to_string(s.delay) + "}]}]}");
    EXPECT_TRUE(root);
    return root ? root->Find("Item")->GetComponent<DefaultWindow>() : nullptr;
  }

  static void ExpectGroup(const DefaultWindow* item, GroupState want, const std::string& when) {
    GroupState got = StateOf(item->gameObject());
    EXPECT_NEAR(got.alpha, want.alpha, 1e-4f) << when;
    EXPECT_EQ(got.interactable, want.interactable) << when;
    EXPECT_EQ(got.blocksRaycasts, want.blocksRaycasts) << when;
  }

  rubout_test::UiWorld world;
};

// Each case: how the item is set up, what is asked of it in one go, then how it looks after the
// request returns and after some frames.
TEST_F(UiTransitionTest, RequestsRunTheirTransitionFrameByFrame) {
  enum Request { kShow, kHide };
  // afterFrames counts from the requests, not from the check before, so a case must list its
  // checks in rising order. A frame count of 0 looks at the item right after the call returns. An
  // empty shown means that no transition has completed yet.
  struct Check {
    int afterFrames;
    GroupState group;
    std::optional<bool> shown;
    bool inTransition;
  };
  struct Case {
    const char* what;
    ItemSetup setup;
    std::vector<Request> requests;
    std::vector<Check> checks;
  };
  // A fade makes its first step inside the request. With 0.5 seconds a step is 1/30, so 10 frames
  // later alpha is 11/30. Show then hide gives 1/30 - 1/60 = 1/60 before a frame has run, because
  // the hide starts from the alpha it finds. Hide then show is back at 1 at once but needs one
  // more frame to complete. A delay of 0.011 is shorter than one frame of about 0.0167, so it ends
  // with the first.
  const Case cases[] = {
      {"durations 0: a show switches before it returns", {}, {kShow}, {{0, {1, true, true}, true, false}}},
      {"durations 0: a hide switches before it returns",
       {0, 0, 0, true},
       {kHide},
       {{0, {0, false, false}, false, false}}},
      {"a delay of 0.01 is no delay", {0, 0, 0.01f}, {kShow}, {{0, {1, true, true}, true, false}}},
      {"a delay of 0.5 keeps everything as it was for 30 frames, then switches",
       {0, 0, 0.5f},
       {kShow},
       {{0, {0, false, false}, std::nullopt, true},
        {29, {0, false, false}, std::nullopt, true},
        {30, {1, true, true}, true, false}}},
      {"a delay just above 0.01 waits a frame",
       {0, 0, 0.011f},
       {kShow},
       {{0, {0, false, false}, std::nullopt, true}, {1, {1, true, true}, true, false}}},
      {"a fade-in catches input from its first step and reacts once done",
       {0.5f, 0, 0},
       {kShow},
       {{0, {kStep / 0.5f, false, true}, std::nullopt, true},
        {10, {11 * kStep / 0.5f, false, true}, std::nullopt, true},
        {31, {1, true, true}, true, false}}},
      {"a fade-out stops reacting at once and catches input until done",
       {0, 0.5f, 0, true},
       {kHide},
       {{0, {1 - kStep / 0.5f, false, true}, std::nullopt, true}, {31, {0, false, false}, false, false}}},
      {"show then hide in one frame: the hide fades out from the show's first step",
       {0.5f, 1, 0},
       {kShow, kHide},
       {{0, {kStep / 0.5f - kStep, false, true}, std::nullopt, true}, {2, {0, false, false}, false, false}}},
      {"hide then show in one frame ends fully shown and interactable",
       {0.5f, 0.5f, 0, true},
       {kHide, kShow},
       {{0, {1, false, true}, std::nullopt, true}, {1, {1, true, true}, true, false}}},
      {"a show of an item already at alpha 1 completes at once",
       {0.5f, 0.5f, 0, true},
       {kShow},
       {{0, {1, true, true}, true, false}}},
      {"a hide of an item already at alpha 0 completes at once",
       {0.5f, 0.5f, 0},
       {kHide},
       {{0, {0, false, false}, false, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DefaultWindow* item = MakeItem(c.setup);
    ASSERT_TRUE(item);
    world.rt().RunFrame();  // requests come between frames, as from the game's handlers
    for (Request r : c.requests) {
      if (r == kShow) {
        item->Show();
      } else {
        item->Hide();
      }
    }
    int ran = 0;
    for (const Check& check : c.checks) {
      // Runs only the frames still missing since the previous check.
      world.rt().RunFrames(check.afterFrames - ran);
      ran = check.afterFrames;
      const std::string when = "after " + std::to_string(ran) + " frames";
      ExpectGroup(item, check.group, when);
      EXPECT_EQ(item->isShownNow, check.shown) << when;
      EXPECT_EQ(item->inTransitionNow, check.inTransition) << when;
    }
  }
}

TEST_F(UiTransitionTest, AHideDuringADelayedShowCancelsTheShow) {
  DefaultWindow* item = MakeItem({0.2f, 0.5f, 0.5f});
  bool showFinished = false;
  // With false as the second argument the request runs whatever the item's state is; true would
  // let a running transition or an equal state drop it.
  item->Show([&] { showFinished = true; }, false);
  world.rt().RunFrames(10);
  item->Hide();
  // Left alone, the show would have ended after 30 frames of delay and 12 of fading. 90 more
  // frames are enough to expose one that was not cancelled.
  world.rt().RunFrames(90);
  ExpectGroup(item, {0, false, false}, "long after the hide");
  EXPECT_EQ(item->isShownNow, false);
  EXPECT_FALSE(showFinished);
}

TEST_F(UiTransitionTest, AnInterruptedShowNeverCallsBack) {
  DefaultWindow* item = MakeItem({0.5f, 0.5f, 0});
  int shows = 0;
  int hides = 0;
  item->Show([&] { ++shows; }, false);
  world.rt().RunFrames(5);
  // The show is only 5 frames into its 30, so its callback is dropped together with the fade. The
  // hide still reports exactly once.
  item->Hide([&] { ++hides; }, false);
  world.rt().RunFrames(60);
  EXPECT_EQ(shows, 0);
  EXPECT_EQ(hides, 1);
}

TEST_F(UiTransitionTest, ConsideringTheStateDropsRequestsDuringATransitionOrForTheSameState) {
  DefaultWindow* item = MakeItem({0.5f, 0.5f, 0});
  int done = 0;
  // Nothing has completed yet: an empty state never stops a request.
  item->Show([&] { ++done; }, true);
  EXPECT_TRUE(item->inTransitionNow);
  // A transition runs: dropped, even one going the other way.
  item->Hide([&] { ++done; }, true);
  // The fade needs 30 frames. The counter is shared by both requests, so a value of 1 also proves
  // that the dropped hide did not call back.
  world.rt().RunFrames(40);
  EXPECT_EQ(done, 1);
  EXPECT_EQ(item->isShownNow, true);
  ExpectGroup(item, {1, true, true}, "after the show");
  // Already shown: dropped.
  item->Show([&] { ++done; }, true);
  EXPECT_FALSE(item->inTransitionNow);
  EXPECT_EQ(done, 1);
  // The plain forms always run; the callback of an immediate-looking show comes at once.
  item->Show([&] { ++done; }, false);
  EXPECT_EQ(done, 2);
}

// An item with only an open clip plays it to show and fades to hide; one with only a close clip
// fades in and plays the clip to hide.
TEST_F(UiTransitionTest, ClipsReplaceTheFadeForTheirDirectionOnly) {
  // Both clips last 0.25 seconds, half the fade time, and change only the scale, so any change of
  // alpha comes from the transition. Playing once matters: a looping Open clip would still be
  // running when the hide is checked.
  world.WriteFile("anim/open.json", R"({"name": "Open", "wrapMode": "once",
      "curves": [{"property": "localScale.x", "keys": [[0, 0.5], [0.25, 1]]}]})");
  world.WriteFile("anim/close.json", R"({"name": "Close", "wrapMode": "once",
      "curves": [{"property": "localScale.x", "keys": [[0, 1], [0.25, 0.5]]}]})");
  struct Case {
    const char* clipFields;
    bool showPlaysClip;
    bool hidePlaysClip;
  };
  const Case cases[] = {
      {R"("OpenAnimation": "anim/open.json")", true, false},
      {R"("CloseAnimation": "anim/close.json")", false, true},
      {R"("OpenAnimation": "anim/open.json", "CloseAnimation": "anim/close.json")", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clipFields);
    // The Animation component holds both clips in each case and does not start by itself, so
    // whether a clip plays depends only on the fields given to the window.
    engine::GameObject* root = world.Make(R"({"name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Item", "components": [
        {"type": "RectTransform"},
        {"type": "CanvasGroup", "alpha": 0, "interactable": false, "blocksRaycasts": false},
        {"type": "Animation", "clips": ["anim/open.json", "anim/close.json"], "playAutomatically": false},
        {"type": "DefaultWindow", "showDuration": 0.5, "hideDuration": 0.5,
         "AnimationComponent": "@Item:Animation", )" +
                                          std::string(c.clipFields) + "}]}]}");
    ASSERT_TRUE(root);
    auto* item = root->Find("Item")->GetComponent<DefaultWindow>();
    auto* anim = root->Find("Item")->GetComponent<engine::Animation>();

    item->Show();
    if (c.showPlaysClip) {
      // Fully visible and catching input from the start; reacting once the clip has run.
      ExpectGroup(item, {1, false, true}, "show started");
      EXPECT_TRUE(anim->IsPlaying("Open"));
    } else {
      ExpectGroup(item, {kStep / 0.5f, false, true}, "fade-in started");
      EXPECT_FALSE(anim->isPlaying());
    }
    // Long enough for either way of showing: 15 frames for a clip, 30 for a fade.
    world.rt().RunFrames(35);
    ExpectGroup(item, {1, true, true}, "shown");
    EXPECT_EQ(item->isShownNow, true);

    item->Hide();
    if (c.hidePlaysClip) {
      // With a close clip alpha stays at 1 while the clip runs and drops to 0 only when it is
      // over; input stops being answered at once but is still caught.
      ExpectGroup(item, {1, false, true}, "hide started");
      EXPECT_TRUE(anim->IsPlaying("Close"));
    } else {
      ExpectGroup(item, {1 - kStep / 0.5f, false, true}, "fade-out started");
      EXPECT_FALSE(anim->isPlaying());
    }
    world.rt().RunFrames(35);
    ExpectGroup(item, {0, false, false}, "hidden");
    EXPECT_EQ(item->isShownNow, false);
  }
}

TEST_F(UiTransitionTest, AClipWithNothingToPlayItCompletesAtOnceAndSaysWhy) {
  world.WriteFile("anim/open.json",
                  R"({"name": "Open", "curves": [{"property": "localScale.x", "keys": [[0, 1], [1, 1]]}]})");
  engine::GameObject* root = world.Make(R"({"name": "Canvas",
      "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
      "children": [{"name": "Item", "components": [
        {"type": "RectTransform"}, {"type": "CanvasGroup", "alpha": 0},
        {"type": "DefaultWindow", "OpenAnimation": "anim/open.json"}]}]})");
  ASSERT_TRUE(root);
  auto* item = root->Find("Item")->GetComponent<DefaultWindow>();
  engine::LogCapture log;
  // The clip is set but no Animation component is referenced. The item must not wait for a clip
  // that cannot run, so it ends fully shown within the call and the error tells why nothing
  // played.
  item->Show();
  ExpectGroup(item, {1, true, true}, "after the show");
  EXPECT_EQ(item->isShownNow, true);
  EXPECT_TRUE(log.Contains("no AnimationComponent", engine::LogLevel::Error));
}

// An item whose own set-up asks to show itself.
class SelfShowingWindow : public BaseWindow {
 protected:
  void OnAwake() override {
    BaseWindow::OnAwake();
    // The base set-up has already run here, but this override has not returned, so the item still
    // counts as being set up and the request is dropped.
    Show();
  }
};

TEST_F(UiTransitionTest, ARequestFromTheItemsOwnSetUpIsDroppedWithAnError) {
  // Has to exist before AddComponent(), since the item wakes and logs its error inside that call.
  engine::LogCapture log;
  auto* item = world.rt().scene().CreateGameObject("Selfish")->AddComponent<SelfShowingWindow>();
  EXPECT_TRUE(log.Contains("while it was being set up", engine::LogLevel::Error));
  // The early request must not leave a second transition component on the object.
  EXPECT_EQ(item->gameObject()->GetComponents<UIShowHideTransition>().size(), 1u);
  // The same request is accepted once the set-up is over, so the dropped one does not block the
  // item.
  item->Show();
  EXPECT_EQ(item->isShownNow, true);
}

}  // namespace
