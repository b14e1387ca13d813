/*
 * Drives PublisherSdk on a simulated clock of 60 updates per second and checks availability,
 * advertisement callbacks, the overlay, the call log and the answers taken from configuration.
 * Tests that need time to pass hand the SDK to Loop, whose Step supplies both the frame number and
 * the real time. A show call only registers its callback; the callback runs from a later Update,
 * so a test has to step before it can expect a result. Log tests write to a temporary directory
 * and read the file back, or query the in-memory CallLog.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/sdk/publisher_sdk.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AdAvailability;
using engine::PlacementConfig;
using engine::PublisherSdk;
using engine::RewardOutcome;
using engine::SdkConfig;

// Length of one update. A show that cannot run, or a press on the close control, takes effect on
// the next Update, so such cases expect this much extra time.
constexpr double kFrame = 1.0 / 60.0;

// Drives the SDK the way the frame loop does: frame n at real time n/60.
struct Loop {
  // Held by reference, so the SDK must be declared before the loop and outlive it.
  PublisherSdk& sdk;
  std::int64_t frame = 0;
  void Step() {
    // Counted before the call, so the first Update is frame 1 at 1/60 s. Frame 0 is the state
    // before any Update.
    ++frame;
    sdk.Update(frame, Now());
  }
  // Division keeps whole seconds exact (240 / 60.0 is 4).
  double Now() const { return static_cast<double>(frame) / 60.0; }
  // Does nothing when the time is already reached, so the times given to one loop must ascend. The
  // small tolerance stops a quotient that lands just under the target from costing an extra frame:
  // 9.9 s has to stop at frame 594, not 595.
  void StepUntil(double seconds) {
    while (Now() < seconds - 1e-9) Step();
  }
};

// Starts from the defaults and adds one placement, or replaces the one already stored under that
// name.
SdkConfig WithPlacement(const std::string& name, PlacementConfig p) {
  SdkConfig c = SdkConfig::Defaults();
  c.placements[name] = p;
  return c;
}

// The defaults describe a 3-second advertisement that shows without failing and earns its reward,
// so a test spells out only what differs.
PlacementConfig Placement(AdAvailability a, double seconds = 3, bool fails = false,
                          RewardOutcome reward = RewardOutcome::Earned) {
  PlacementConfig p;
  p.availability = a;
  p.adSeconds = seconds;
  p.showFails = fails;
  p.reward = reward;
  return p;
}

const AdAvailability kAlways{AdAvailability::Mode::Always, 0};
const AdAvailability kNever{AdAvailability::Mode::Never, 0};

// The delay is inclusive: with 10 seconds, 9.9 s is still too early and 10.0 s, frame 600, is
// available. Interstitial and rewarded queries must agree because both read the same placement. An
// SDK that was not started offers nothing, even in the Always mode.
TEST(PublisherSdk, AvailabilityFollowsItsModeAndRealTimeSinceTheLastShow) {
  struct Case {
    const char* name;
    AdAvailability availability;
    bool started;
    std::vector<std::pair<double, bool>> expected;  // real time -> available
  };
  const AdAvailability after10{AdAvailability::Mode::AfterSeconds, 10};
  const std::vector<Case> cases = {
      {"always", kAlways, true, {{0.0, true}, {50.0, true}}},
      {"never", kNever, true, {{0.0, false}, {50.0, false}}},
      {"after 10 s from start", after10, true, {{0.0, false}, {9.9, false}, {10.0, true}}},
      {"not started", kAlways, false, {{0.0, false}, {5.0, false}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new SDK for each case puts its clock back at zero, since Loop can only move forward.
    PublisherSdk sdk(WithPlacement("p", Placement(c.availability)));
    if (c.started) sdk.Start("key");
    Loop loop{sdk};
    for (const auto& [time, available] : c.expected) {
      loop.StepUntil(time);
      EXPECT_EQ(sdk.IsInterstitialAvailable("p"), available) << "at " << time;
      EXPECT_EQ(sdk.IsRewardedAvailable("p"), available) << "at " << time;
    }
  }
}

// Both placements open at 10 s. "a" is shown then, runs for 2 s and closes at 12 s, so it returns
// at 22 s; counting from the moment it was shown would give 20 s. "b" was never shown, so it still
// counts from the start and is available as soon as "a" is gone.
TEST(PublisherSdk, AfterSecondsCountsFromWhenThatPlacementsAdvertisementClosed) {
  SdkConfig config = SdkConfig::Defaults();
  config.placements["a"] = Placement({AdAvailability::Mode::AfterSeconds, 10}, 2);
  config.placements["b"] = Placement({AdAvailability::Mode::AfterSeconds, 10}, 2);
  PublisherSdk sdk(config);
  sdk.Start("key");
  Loop loop{sdk};
  loop.StepUntil(10);
  sdk.ShowInterstitial("a", nullptr);
  EXPECT_FALSE(sdk.IsInterstitialAvailable("b")) << "nothing is offered while an advertisement shows";
  loop.StepUntil(12);  // "a" closes at 12 s
  EXPECT_FALSE(sdk.IsShowingAd());
  EXPECT_FALSE(sdk.IsInterstitialAvailable("a"));
  EXPECT_TRUE(sdk.IsInterstitialAvailable("b"));
  loop.StepUntil(21.9);
  EXPECT_FALSE(sdk.IsInterstitialAvailable("a"));
  loop.StepUntil(22);
  EXPECT_TRUE(sdk.IsInterstitialAvailable("a"));
}

// Every show completes exactly once, from an Update after the show call.
TEST(PublisherSdk, EveryShowCompletesExactlyOnceFromUpdate) {
  struct Case {
    const char* name;
    PlacementConfig placement;
    bool rewarded;
    bool start;
    // Real seconds after the show at which the close control is pressed; empty means it is never
    // pressed.
    std::optional<double> pressCloseAt;
    double completesAt;  // real seconds after the show at 1 s
    // Stays false for interstitials, whose callback carries no result.
    bool earned;
    // Expected last argument of the logged "finished" call.
    const char* ending;
  };
  // The viewer who leaves early ends a 4-second advertisement at 2 s, half way through. The close
  // control arms between 0.3 s and 0.4 s: the earlier press changes nothing and the full 5 s run,
  // while the later one ends the show on the next Update. Failed shows and a zero-length
  // advertisement also wait for one Update, and the zero-length one still earns its reward.
  const std::vector<Case> cases = {
      {"interstitial runs its time", Placement(kAlways, 3), false, true, {}, 3.0, false, "completed"},
      {"rewarded earned", Placement(kAlways, 5), true, true, {}, 5.0, true, "completed"},
      {"rewarded viewer leaves early",
       Placement(kAlways, 4, false, RewardOutcome::ClosedEarly),
       true,
       true,
       {},
       2.0,
       false,
       "closed_early"},
      {"rewarded closed by the close control", Placement(kAlways, 5), true, true, 1.5, 1.5 + kFrame, false,
       "closed_early"},
      {"interstitial closed by the close control", Placement(kAlways, 5), false, true, 0.5, 0.5 + kFrame,
       false, "closed_early"},
      {"close control pressed before it arms", Placement(kAlways, 5), true, true, 0.3, 5.0, true,
       "completed"},
      {"close control pressed as it arms", Placement(kAlways, 5), true, true, 0.4, 0.4 + kFrame, false,
       "closed_early"},
      {"rewarded show fails", Placement(kAlways, 5, true), true, true, {}, kFrame, false, "failed"},
      {"interstitial show fails", Placement(kAlways, 5, true), false, true, {}, kFrame, false, "failed"},
      {"nothing available", Placement(kNever, 5), true, true, {}, kFrame, false, "failed"},
      {"not started", Placement(kAlways, 5), true, false, {}, kFrame, false, "failed"},
      {"zero-length advertisement", Placement(kAlways, 0), true, true, {}, kFrame, true, "completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PublisherSdk sdk(WithPlacement("p", c.placement));
    if (c.start) sdk.Start("key");
    Loop loop{sdk};
    loop.StepUntil(1.0);
    int calls = 0;
    // Starts as the opposite of the expected value, so a callback that never runs cannot pass the
    // comparison below.
    bool earned = !c.earned;
    std::int64_t calledFrame = -1;
    if (c.rewarded) {
      sdk.ShowRewarded("p", [&](bool e) {
        ++calls;
        earned = e;
        calledFrame = loop.frame;
      });
    } else {
      sdk.ShowInterstitial("p", [&] {
        ++calls;
        earned = false;
        calledFrame = loop.frame;
      });
    }
    EXPECT_EQ(calls, 0) << "never inside the show call";
    // The show happens at 1 s, which is frame 60. A close pressed at 1.5 s gives (1.5 + 1/60) * 60
    // = 91, so frame 151 is expected. Rounding removes the floating-point error that plain
    // truncation could turn into a frame too few.
    const std::int64_t expectedFrame = 60 + static_cast<std::int64_t>(std::llround(c.completesAt * 60));
    // Runs 120 frames, or 2 s, past the expected end so that a second callback would be counted.
    while (loop.frame < expectedFrame + 120) {
      // The press comes before the Step, so it falls between two updates and the following one
      // acts on it. It is swallowed even when the control is not yet armed, which is why the
      // result is true in every case that presses.
      if (c.pressCloseAt && std::abs(loop.Now() - (1.0 + *c.pressCloseAt)) < 1e-9) {
        EXPECT_TRUE(sdk.HandlePointerDown(PublisherSdk::kCloseRect.center()));
      }
      loop.Step();
    }
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(calledFrame, expectedFrame);
    EXPECT_EQ(earned, c.earned);
    EXPECT_FALSE(sdk.IsShowingAd());
    const engine::SdkCall* finished =
        sdk.CallLog().Last(c.rewarded ? "rewarded_finished" : "interstitial_finished");
    // Fatal, because the pointer is dereferenced next.
    ASSERT_NE(finished, nullptr);
    EXPECT_EQ(std::get<std::string>(finished->args.back()), c.ending);
    EXPECT_EQ(finished->frame, expectedFrame);
  }
}

// The zero-length show ends on frame 1, and its callback at once asks for another. That one must
// wait for frame 2 and not complete inside the same Update, or a callback that keeps showing could
// loop without end. The third Step proves that nothing is left over.
TEST(PublisherSdk, ACallbackThatShowsTheNextAdvertisementSeesItCompleteOnALaterUpdate) {
  PublisherSdk sdk(WithPlacement("p", Placement(kAlways, 0)));
  sdk.Start("key");
  Loop loop{sdk};
  std::vector<std::int64_t> frames;
  sdk.ShowInterstitial("p", [&] {
    frames.push_back(loop.frame);
    sdk.ShowInterstitial("p", [&] { frames.push_back(loop.frame); });
  });
  loop.Step();
  loop.Step();
  loop.Step();
  EXPECT_EQ(frames, (std::vector<std::int64_t>{1, 2}));
}

// The refused show still gets its callback, with false, on the next Update. It comes first in the
// order although it was requested second, because the running advertisement needs its full 2 s.
TEST(PublisherSdk, ASecondShowWhileOneIsShowingFailsAndLeavesTheFirstRunning) {
  PublisherSdk sdk(WithPlacement("p", Placement(kAlways, 2)));
  sdk.Start("key");
  Loop loop{sdk};
  std::vector<std::string> order;
  sdk.ShowRewarded("p", [&](bool e) { order.push_back(e ? "first earned" : "first not earned"); });
  sdk.ShowRewarded("p", [&](bool e) { order.push_back(e ? "second earned" : "second not earned"); });
  loop.Step();
  EXPECT_EQ(order, (std::vector<std::string>{"second not earned"}));
  EXPECT_TRUE(sdk.IsShowingAd());
  loop.StepUntil(2);
  EXPECT_EQ(order, (std::vector<std::string>{"second not earned", "first earned"}));
}

// The 5-second advertisement starts at time 0, so 3 s are left after 2 s, and the close control
// has long been armed. A press anywhere else is still reported as handled, which keeps it from
// reaching the game underneath, but it does not end the show.
TEST(PublisherSdk, OverlayCountsDownAndSwallowsPressesWhileShowing) {
  PublisherSdk sdk(WithPlacement("p", Placement(kAlways, 5)));
  sdk.Start("key");
  Loop loop{sdk};
  EXPECT_FALSE(sdk.Overlay().has_value());
  EXPECT_FALSE(sdk.HandlePointerDown({500, 500})) << "no advertisement, nothing swallowed";
  sdk.ShowRewarded("p", nullptr);
  loop.StepUntil(2);
  std::optional<engine::AdOverlay> overlay = sdk.Overlay();
  // Fatal, because the optional is dereferenced from here on.
  ASSERT_TRUE(overlay.has_value());
  EXPECT_EQ(overlay->title, "Advertisement");
  EXPECT_EQ(overlay->placement, "p");
  EXPECT_TRUE(overlay->rewarded);
  EXPECT_NEAR(overlay->secondsLeft, 3.0, 1e-9);
  EXPECT_TRUE(overlay->closeArmed);
  EXPECT_TRUE(sdk.CloseRectContains(overlay->closeRect.center()));
  EXPECT_FALSE(sdk.CloseRectContains({540, 1170}));
  EXPECT_TRUE(sdk.HandlePointerDown({540, 1170})) << "a press beside the close control is swallowed";
  loop.Step();
  EXPECT_TRUE(sdk.IsShowingAd()) << "only the close control ends it";
}

// The sequence must come back exactly as configured: an absent value stays distinct from a present
// one, and blanks are not trimmed. Each sequence is paired with both rating answers to show that
// the two settings do not affect each other.
TEST(PublisherSdk, AnswersRatingPromptAndGameConfigurationFromItsConfig) {
  const std::vector<std::optional<std::string>> sequences = {std::nullopt, "", "   ", "3 1 2"};
  for (const auto& sequence : sequences) {
    for (bool answer : {true, false}) {
      SdkConfig config = SdkConfig::Defaults();
      config.ratingPrompt = answer;
      config.gameplaySequence = sequence;
      PublisherSdk sdk(config);
      sdk.Start("key");
      EXPECT_EQ(sdk.RatingPrompt(0), answer);
      EXPECT_EQ(sdk.GameConfig().gameplay_sequence, sequence);
    }
  }
}

// The banner changes state inside the call itself; unlike an advertisement it needs no Update.
TEST(PublisherSdk, BannerShowsAndHides) {
  PublisherSdk sdk;
  sdk.Start("key");
  EXPECT_FALSE(sdk.IsBannerShowing());
  sdk.ShowBanner();
  EXPECT_TRUE(sdk.IsBannerShowing());
  sdk.HideBanner();
  EXPECT_FALSE(sdk.IsBannerShowing());
}

// Opens the file anew on each call, so it sees what is on disk at that moment. A file that cannot
// be opened gives an empty list, which the callers' size checks then catch.
std::vector<std::string> ReadLines(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One line is already in the file and four calls follow, hence five lines. Start comes before any
// Update and is stamped frame 0, time 0.0; the others come after 2 s, at frame 120. The field
// order within a line is part of the comparison.
TEST(PublisherSdk, AppendsEveryCallAsAJsonLineStampedWithFrameAndRealTime) {
  rubout_test::TempDir dir;
  const auto path = dir / "sdk.jsonl";
  { std::ofstream(path) << "{\"earlier\":true}\n"; }
  PublisherSdk sdk;
  ASSERT_TRUE(sdk.SetLogFile(path.string()));
  sdk.Start("key");
  Loop loop{sdk};
  loop.StepUntil(2.0);
  sdk.LevelStarted(3);
  sdk.LevelCompleted(3, 0);
  sdk.SupportPage("");
  // Each line is on disk as soon as the call returns.
  std::vector<std::string> lines = ReadLines(path);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "{\"earlier\":true}") << "earlier content is kept";
  EXPECT_EQ(lines[1], R"({"frame":0,"time":0.0,"call":"start","args":[]})");
  EXPECT_EQ(lines[2], R"({"frame":120,"time":2.0,"call":"level_started","args":[3]})");
  EXPECT_EQ(lines[3], R"({"frame":120,"time":2.0,"call":"level_completed","args":[3,0]})");
  EXPECT_EQ(lines[4], R"({"frame":120,"time":2.0,"call":"support_page","args":[""]})");
  EXPECT_EQ(sdk.CallLog().Count("level_completed"), 1);
}

// Four lines are expected: start, the availability query, the show and its end. The query's result
// is dropped because only its log entry matters here. The end is stamped with the Update that
// finished the 1-second advertisement, frame 60, not with the frame of the show.
TEST(PublisherSdk, LogsAdvertisementCallsWithTheirPlacementAndOutcome) {
  rubout_test::TempDir dir;
  const auto path = dir / "sdk.jsonl";
  PublisherSdk sdk(WithPlacement("ad_rewarded_hint", Placement(kAlways, 1)));
  sdk.SetLogFile(path.string());
  sdk.Start("key");
  Loop loop{sdk};
  sdk.IsRewardedAvailable("ad_rewarded_hint");
  sdk.ShowRewarded("ad_rewarded_hint", nullptr);
  loop.StepUntil(1.0);
  std::vector<nlohmann::json> calls;
  for (const std::string& line : ReadLines(path)) calls.push_back(nlohmann::json::parse(line));
  ASSERT_EQ(calls.size(), 4u);
  EXPECT_EQ(calls[1]["call"], "rewarded_available");
  EXPECT_EQ(calls[2]["call"], "show_rewarded");
  EXPECT_EQ(calls[2]["args"], nlohmann::json::array({"ad_rewarded_hint"}));
  EXPECT_EQ(calls[3]["call"], "rewarded_finished");
  EXPECT_EQ(calls[3]["frame"], 60);
  EXPECT_EQ(calls[3]["args"], nlohmann::json::parse(R"(["ad_rewarded_hint", true, "completed"])"));
}

// Looks for the key in both places it could leak to: the engine log and the call file. Start runs
// twice so that the path for an SDK already started is covered too.
TEST(PublisherSdk, TheApplicationKeyIsNeverLoggedNorWritten) {
  rubout_test::TempDir dir;
  const auto path = dir / "sdk.jsonl";
  engine::LogCapture capture;
  const std::string key = "zqxwvut-unmistakable";
  {
    PublisherSdk sdk;
    sdk.SetLogFile(path.string());
    sdk.Start(key);
    sdk.Start(key);
    EXPECT_TRUE(sdk.IsStarted());
  }
  EXPECT_TRUE(capture.Contains("SDK: started", engine::LogLevel::Info));
  for (const auto& entry : capture.Entries())
    EXPECT_EQ(entry.text.find(key), std::string::npos) << entry.text;
  std::ifstream in(path);
  const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Without this check an empty file would pass the search for the key.
  EXPECT_FALSE(written.empty());
  EXPECT_EQ(written.find(key), std::string::npos);
}

TEST(PublisherSdk, StartWithoutAKeyIsRefused) {
  engine::LogCapture capture;
  PublisherSdk sdk;
  sdk.Start("");
  EXPECT_FALSE(sdk.IsStarted());
  EXPECT_TRUE(capture.Contains("no application key", engine::LogLevel::Error));
}

// The "missing" directory is never created, so the file cannot be opened. The error must name the
// path, and later calls must still reach the in-memory log.
TEST(PublisherSdk, AnUnwritableLogFileIsReportedAndCallsGoOnInMemory) {
  rubout_test::TempDir dir;
  engine::LogCapture capture;
  PublisherSdk sdk;
  const std::string path = (dir / "missing" / "sdk.jsonl").string();
  EXPECT_FALSE(sdk.SetLogFile(path));
  EXPECT_TRUE(capture.Contains(path, engine::LogLevel::Error));
  sdk.LevelStarted(1);
  EXPECT_EQ(sdk.CallLog().Count("level_started"), 1);
}

// The byte 0xFF never occurs in UTF-8, and nlohmann::json by default throws when asked to
// serialise such a string. The parse here throws on a malformed line, so reaching the checks
// already proves the line valid. The escape ends at the space; without it the "b" of "byte" would
// be read as another hex digit.
TEST(PublisherSdk, ArgumentsThatAreNotUtf8StillMakeAValidLine) {
  engine::SdkCall call{7, 0.5, "support_page", {std::string("bad \xff byte"), nullptr, 1.5, false}};
  const nlohmann::json parsed = nlohmann::json::parse(engine::ToJsonLine(call));
  EXPECT_EQ(parsed["args"].size(), 4u);
  EXPECT_EQ(parsed["args"][1], nullptr);
}

}  // namespace
