/*
 * Tests when ads are shown around level changes and how a rewarded hint request runs from the
 * connectivity check to its callback. AdWorld supplies the hub, progress, simulated SDK, scripted
 * echo and services; each test picks the ad placements, sends a request, runs frames and reads the
 * SDK log or the recorded events. Timing is exact to the frame, so expected frames are worked out
 * with FirstFrameAt. A request has to end in one callback or, when cancelled or refused, in none,
 * and must leave no echo open.
 */
#include "game/services/vorlin_service.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "tests/game/services/ad_world.h"

namespace {

using engine::AdAvailability;
using engine::SdkConfig;
using rubout_test::AdWorld;
using rubout_test::FirstFrameAt;
using rubout_test::kAlways;
using rubout_test::kNever;
using rubout_test::Placement;
using Strings = std::vector<std::string>;

const char* const kAfterLevel = "ad_interstitial_afterLevel";
const char* const kRestartLevel = "ad_interstitial_restartLevel";
const char* const kHint = "ad_rewarded_hint";

// Both placements get the same behaviour, so a test can only tell which one was used from the name
// in the SDK log.
SdkConfig Interstitials(AdAvailability availability, bool showFails = false) {
  SdkConfig c = SdkConfig::Defaults();
  c.placements[kAfterLevel] = Placement(availability, 1, showFails);
  c.placements[kRestartLevel] = Placement(availability, 1, showFails);
  return c;
}

// Returns an empty string for a missing call, a call without arguments or a first argument that is
// not text, so the comparison fails cleanly instead of dereferencing null.
std::string FirstArg(const engine::SdkCall* call) {
  if (!call || call->args.empty()) return "";
  const auto* text = std::get_if<std::string>(&call->args[0]);
  return text ? *text : "";
}

TEST(VorlinServiceTest, InterstitialGate) {
  enum class Request { NextLevel, Restart };
  // Frame counts are never negative, so -1 cannot be mistaken for a real frame.
  constexpr std::int64_t kAtOnce = -1;
  struct Case {
    const char* what;
    Request request;
    int shownNumber;
    AdAvailability availability;
    bool showFails;
    bool shown;
    std::int64_t goesOnAtFrame;  // kAtOnce: inside the request itself
  };
  // The ad stays open for one second and is shown at time 0, so this is frame 60, the first f with
  // f / 60 >= 1.
  const std::int64_t closes = FirstFrameAt(1.0);
  // The shown number has already moved on when the next level is requested: after the win of level
  // 4 it is 5, and no ad comes; at 6 one does. A restart goes on inside the request even when its
  // ad is shown, whereas the next level waits for the ad to close or fail.
  const Case cases[] = {
      {"next after the win of level 4", Request::NextLevel, 5, kAlways, false, false, kAtOnce},
      {"next after the win of level 5", Request::NextLevel, 6, kAlways, false, true, closes},
      {"next at 6, none available", Request::NextLevel, 6, kNever, false, false, kAtOnce},
      {"next at 12, not ready yet", Request::NextLevel, 12, rubout_test::AfterSeconds(30), false, false,
       kAtOnce},
      // The SDK reports the show failed on its next update; the next level still comes, once.
      {"next at 6, show fails", Request::NextLevel, 6, kAlways, true, true, 1},
      {"restart at 7", Request::Restart, 7, kAlways, false, true, kAtOnce},
      {"restart at 5", Request::Restart, 5, kAlways, false, false, kAtOnce},
      {"restart at 1, none available", Request::Restart, 1, kNever, false, false, kAtOnce},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld w(Interstitials(c.availability, c.showFails));
    w.progress.SetLevelShowNumber(c.shownNumber);
    w.rt.RunFrames(1);
    // Keeps each time the game went on, so comparing with a one-element list catches both a level
    // that never comes and one that comes twice.
    std::vector<std::int64_t> wentOn;
    // Captured by reference and cleared once the request returns, which is how goOn tells a
    // synchronous continuation from one made in a later frame.
    bool inRequest = true;
    auto goOn = [&] { wentOn.push_back(inRequest ? kAtOnce : w.rt.frameCount()); };
    if (c.request == Request::NextLevel) {
      w.hub.OnNextLevelCalled.Subscribe(goOn);
      w.hub.NextLevelCalled();
    } else {
      w.hub.OnRestartCalled.Subscribe(goOn);
      w.hub.RestartCalled(true);
    }
    inRequest = false;
    w.rt.RunFrames(150);

    EXPECT_EQ(wentOn, std::vector<std::int64_t>{c.goesOnAtFrame});
    // A show that fails still counts as a call, which is why that row has shown set to true.
    EXPECT_EQ(w.sdk.Count("show_interstitial"), c.shown ? 1 : 0);
    if (c.shown) {
      EXPECT_EQ(FirstArg(w.sdk->CallLog().Last("show_interstitial")),
                c.request == Request::NextLevel ? kAfterLevel : kRestartLevel);
    }
  }
}

TEST(VorlinServiceTest, WithoutAnSdkTheNextLevelStillStarts) {
  AdWorld w(Interstitials(kAlways));
  VorlinApp::Shutdown();
  // At 9 with an ad available the gate would show one, so only the missing SDK lets the level
  // start inside the call; no frame is run.
  w.progress.SetLevelShowNumber(9);
  int started = 0;
  w.hub.OnNextLevelCalled.Subscribe([&] { ++started; });
  w.hub.NextLevelCalled();
  EXPECT_EQ(started, 1);
}

TEST(VorlinServiceTest, RatingPromptRaisesTheCustomPopupOnlyWhenTheSdkSaysSo) {
  for (bool sdkAnswer : {true, false}) {
    SdkConfig config = SdkConfig::Defaults();
    config.ratingPrompt = sdkAnswer;
    AdWorld w(config);
    int raised = 0;
    w.vorlin->OnCustomRateUsPopUpCalled.Subscribe([&] { ++raised; });
    w.vorlin->ShowRateUsPopup();
    EXPECT_EQ(raised, sdkAnswer ? 1 : 0);
    ASSERT_EQ(w.sdk.Count("rating_prompt"), 1);
    // The SDK is asked with the single argument 0 whichever answer it gives.
    EXPECT_EQ(w.sdk->CallLog().Last("rating_prompt")->args, std::vector<engine::SdkArg>{std::int64_t{0}});
  }
}

// ---- the hint request ----

SdkConfig Rewarded(engine::PlacementConfig hint) {
  SdkConfig c = SdkConfig::Defaults();
  c.placements[kHint] = hint;
  return c;
}

TEST(HintServiceTest, RequestOutcomes) {
  struct Case {
    const char* what;
    bool echoPossible;
    engine::NetworkReachability reachability;
    engine::PlacementConfig hint;
    Strings seen;
    std::int64_t callbackFrame;
  };
  // The request is made right after frame 0; the connectivity answer is read at frame 1.
  const double waitFrom = 1.0 / 60.0;
  // AfterSeconds counts on the runtime's clock and not from the request, so the ad appears at
  // frame 180. With two seconds open it closes at 5.0 s, frame 300.
  const std::int64_t shownAfterWait = FirstFrameAt(3.0);
  const double shownAt = static_cast<double>(shownAfterWait) * (1.0 / 60.0);
  const auto reachable = engine::NetworkReachability::ViaLocalNetwork;
  const auto unreachable = engine::NetworkReachability::NotReachable;
  // Either a reply or reachability is enough: the 3 s row passes on the echo alone with no network
  // reported. A placement that never becomes available is given up ten seconds after the
  // connectivity answer. An ad closed early ends after one of its two seconds and brings no
  // message besides the callback.
  const Case cases[] = {
      {"no connection", false, unreachable, Placement(kAlways, 2), {"callback false", "no-connection"}, 1},
      {"available after 3 s",
       true,
       unreachable,
       Placement(rubout_test::AfterSeconds(3), 2),
       {"callback true", "reset (hint)", "restart (hint)"},
       FirstFrameAt(shownAt + 2)},
      {"never available",
       true,
       reachable,
       Placement(kNever, 2),
       {"callback false", "bad-connection"},
       FirstFrameAt(waitFrom + 10)},
      {"earned",
       true,
       reachable,
       Placement(kAlways, 2),
       {"callback true", "reset (hint)", "restart (hint)"},
       FirstFrameAt(waitFrom + 2)},
      {"closed early",
       true,
       reachable,
       Placement(kAlways, 2, false, engine::RewardOutcome::ClosedEarly),
       {"callback false"},
       FirstFrameAt(waitFrom + 1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld w(Rewarded(c.hint));
    w.echo->noSocket = !c.echoPossible;
    w.reachability = c.reachability;
    w.rt.RunFrames(1);
    w.RequestHint();
    EXPECT_TRUE(w.vorlin->IsRewardLoading());
    // 15 seconds go well past the longest wait, so a second callback or a late message would show
    // up in the recorded events.
    w.rt.RunFrames(15 * 60);

    EXPECT_EQ(w.seen, c.seen);
    EXPECT_EQ(w.callbackFrame, c.callbackFrame);
    EXPECT_FALSE(w.vorlin->IsRewardLoading());
    EXPECT_EQ(w.echo->open, 0);
    // front() needs a non-empty list; each row records at least its callback.
    const bool granted = c.seen.front() == "callback true";
    EXPECT_EQ(w.hints->IsHintActive(), granted);
    // Converted to std::string because comparing two char pointers would compare addresses, not
    // text.
    if (c.what == std::string("available after 3 s")) {
      ASSERT_NE(w.sdk->CallLog().Last("show_rewarded"), nullptr);
      EXPECT_EQ(w.sdk->CallLog().Last("show_rewarded")->frame, shownAfterWait);
    }
  }
}

TEST(HintServiceTest, GrantedHintIsAnnouncedAtEachStartUntilTheLevelIsWonOrLeft) {
  struct Case {
    const char* what;
    void (*leave)(Infrastructure::LevelService&);
    Strings seenAfter;
  };
  const Case cases[] = {
      {"won", [](Infrastructure::LevelService& hub) { hub.LevelWon(); }, {}},
      // The reset between levels still sees the hint; the move to the next level clears it.
      {"next level", [](Infrastructure::LevelService& hub) { hub.NextLevelActions(); }, {"reset (hint)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdWorld w(Rewarded(Placement(kAlways, 1)));
    w.rt.RunFrames(1);
    w.RequestHint();
    w.rt.RunFrames(120);
    ASSERT_TRUE(w.hints->IsHintActive());
    // Drops the callback, reset and restart recorded while the hint was granted, so only the
    // events below are compared.
    w.seen.clear();

    w.hub.OnLevelStarted.Raise();  // the restarted level comes up
    w.hub.RestartCalled(false);    // a restart keeps the hint
    w.hub.OnLevelStarted.Raise();
    // Each start announces the pre-hint before the hint, and the restart in between is still seen
    // with the hint active.
    EXPECT_EQ(w.seen, (Strings{"pre-hint (hint)", "hint (hint)", "reset (hint)", "restart (hint)",
                               "pre-hint (hint)", "hint (hint)"}));

    w.seen.clear();
    c.leave(w.hub);
    EXPECT_FALSE(w.hints->IsHintActive());
    // The level was won or left, so this start must add nothing to the list.
    w.hub.OnLevelStarted.Raise();
    EXPECT_EQ(w.seen, c.seenAfter) << "no hint events at the next start";
  }
}

TEST(HintServiceTest, CancelledRequestNeverCallsBackAndLeavesNothingBehind) {
  struct Case {
    const char* what;
    double echoReplyAt;  // negative: the echo is still out when the request is cancelled
    void (*cancel)(Infrastructure::LevelService&);
    Strings seen;  // the hub's own events only: no connection message
  };
  const Case cases[] = {
      {"won during the ad wait", 0, [](Infrastructure::LevelService& hub) { hub.LevelWon(); }, {}},
      {"restart during the echo",
       -1,
       [](Infrastructure::LevelService& hub) { hub.RestartCalled(false); },
       {"reset", "restart"}},
      {"next level during the ad wait",
       0,
       [](Infrastructure::LevelService& hub) { hub.NextLevelActions(); },
       {"reset"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The ad becomes available only at 5 s, while the cancel comes at about 1 s, so the request is
    // still waiting in every row.
    AdWorld w(Rewarded(Placement(rubout_test::AfterSeconds(5), 1)));
    w.echo->replyAt = c.echoReplyAt;
    w.rt.RunFrames(1);
    auto held = std::make_shared<int>(0);  // lives as long as anything keeps the callback
    bool called = false;
    // The lambda holds a copy of held and the temporary is gone after this statement, so any count
    // above 1 comes from a copy kept by the service.
    ASSERT_TRUE(w.vorlin->RequestReward(kHint, [held, &called](bool) { called = true; }));
    w.rt.RunFrames(60);
    ASSERT_TRUE(w.vorlin->IsRewardLoading());
    EXPECT_EQ(w.echo->open, c.echoReplyAt < 0 ? 1 : 0);

    c.cancel(w.hub);
    EXPECT_FALSE(w.vorlin->IsRewardLoading());
    EXPECT_EQ(w.echo->open, 0) << "the echo socket is closed";
    EXPECT_EQ(held.use_count(), 1) << "no routine keeps the request";
    // Runs past the moment the ad becomes available; a wait that had survived the cancel would
    // show it and call back.
    w.rt.RunFrames(15 * 60);
    EXPECT_FALSE(called);
    EXPECT_EQ(w.sdk.Count("show_rewarded"), 0);
    EXPECT_EQ(w.seen, c.seen);
  }
}

TEST(HintServiceTest, SecondRequestWhileLoadingIsRefusedAndNeverCallsBack) {
  // The ad is ready at 2 s, frame 120, and the second request comes at about frame 31, while the
  // first is still waiting.
  AdWorld w(Rewarded(Placement(rubout_test::AfterSeconds(2), 1)));
  w.rt.RunFrames(1);
  w.RequestHint();
  w.rt.RunFrames(30);
  ASSERT_TRUE(w.vorlin->IsRewardLoading());
  bool secondCalled = false;
  // Tries both ways in: the hint service drops the request silently, the wrapper returns false.
  w.hints->RequestHint([&](bool) { secondCalled = true; });
  EXPECT_FALSE(w.vorlin->RequestReward(kHint, [&](bool) { secondCalled = true; }));
  w.rt.RunFrames(10 * 60);
  EXPECT_FALSE(secondCalled);
  EXPECT_EQ(w.sdk.Count("show_rewarded"), 1);
  // The first request runs to its end as if the second had never been made: one ad, one callback
  // and one restart.
  EXPECT_EQ(w.seen, (Strings{"callback true", "reset (hint)", "restart (hint)"}));
}

}  // namespace
