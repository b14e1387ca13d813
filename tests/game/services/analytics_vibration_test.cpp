/*
 * Raises level events on a LevelService by hand and checks what the listening services leave
 * behind: the SDK's call log for analytics, the haptics pulse count for vibration. The last two
 * tests cover the start and shutdown of VorlinApp and the game config read from the SDK. Analytics
 * and vibration are initialized before the first event is raised. The pulse count, the current SDK
 * and the current config are reached through static calls, so they outlive a single case and are
 * reset or replaced where a test depends on them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/device/haptics.h"
#include "engine/prefs/preference_store.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/analytics_service.h"
#include "game/services/settings_service.h"
#include "game/services/vibration_service.h"
#include "game/services/vorlin_app.h"
#include "game/services/vorlin_game_config.h"
#include "tests/game/services/services_harness.h"
#include "tests/support/temp_dir.h"

namespace {

using Infrastructure::LevelService;
using Infrastructure::ProgressService;

// "level_started 3" / "level_completed 3 0", from the SDK's call log.
std::vector<std::string> LevelEvents(const engine::PublisherSdk& sdk) {
  std::vector<std::string> out;
  for (const engine::SdkCall& call : sdk.CallLog().Calls()) {
    if (call.call != "level_started" && call.call != "level_completed") continue;
    std::string line = call.call;
    // std::get throws when an argument is not a 64-bit integer, so a level event that carried text
    // would fail the test instead of being formatted.
    for (const engine::SdkArg& arg : call.args) line += " " + std::to_string(std::get<std::int64_t>(arg));
    out.push_back(line);
  }
  return out;
}

TEST(AnalyticsServiceTest, StartsIncludeRestartsAndTheWinCarriesTheNumberTakenAtTheStart) {
  rubout_test::TempDir dir;
  engine::Runtime rt;
  rubout_test::GameSdk sdk(rt);
  engine::PreferenceStore prefs = engine::PreferenceStore::Open(dir.path());
  ProgressService progress(prefs);
  LevelService hub;
  AnalyticsService analytics(hub, progress);
  analytics.Initialize();

  progress.SetLevelShowNumber(3);
  hub.OnLevelStarted.Raise();
  hub.RestartCalled(true);
  // A restart logs nothing by itself; the start raised after it does. The three starts at number 3
  // are the first one, this one and the one after the fail.
  hub.OnLevelStarted.Raise();
  hub.LevelFailed();  // a fail sends nothing
  hub.RestartCalled(false);
  hub.OnLevelStarted.Raise();
  progress.SetLevelShowNumber(4);  // whatever the progress says by the win
  hub.LevelWon();
  hub.OnLevelStarted.Raise();

  EXPECT_EQ(LevelEvents(*sdk),
            (std::vector<std::string>{"level_started 3", "level_started 3", "level_started 3",
                                      "level_completed 3 0", "level_started 4"}));
}

TEST(VibrationServiceTest, OnePulsePerWinWhileTheSwitchIsOn) {
  struct Case {
    bool vibroOn;
    int pulsesAfterTwoWins;
  };
  for (Case c : {Case{true, 2}, Case{false, 0}}) {
    rubout_test::TempDir dir;
    engine::PreferenceStore prefs = engine::PreferenceStore::Open(dir.path());
    SettingsService settings(prefs);
    LevelService hub;
    VibrationService vibration(hub, settings);
    vibration.Initialize();
    settings.SetIsVibroOn(c.vibroOn);
    // The counter belongs to the process, so pulses from the previous case or test would otherwise
    // be added to this one.
    engine::Haptics::ResetCount();

    hub.LevelWon();
    // A start and a fail between the two wins show that neither of them pulses: with the switch on
    // the count is still 2.
    hub.OnLevelStarted.Raise();
    hub.LevelFailed();
    hub.LevelWon();
    EXPECT_EQ(engine::Haptics::LightImpactCount(), c.pulsesAfterTwoWins) << c.vibroOn;
  }
}

TEST(VibrationServiceTest, SwitchIsReadAtTheMomentOfTheWin) {
  rubout_test::TempDir dir;
  engine::PreferenceStore prefs = engine::PreferenceStore::Open(dir.path());
  SettingsService settings(prefs);
  LevelService hub;
  VibrationService vibration(hub, settings);
  vibration.Initialize();
  engine::Haptics::ResetCount();
  hub.LevelWon();  // empty store: on
  settings.SetIsVibroOn(false);
  hub.LevelWon();
  EXPECT_EQ(engine::Haptics::LightImpactCount(), 1);
}

TEST(VorlinAppTest, StartsTheSdkWithTheBuildKeyAndNeverWritesTheKey) {
  rubout_test::TempDir dir;
  const auto logPath = dir / "sdk.jsonl";
  engine::LogCapture log;
  engine::PublisherSdk sdk;
  // The log file is set before init so that the start call is written to it.
  ASSERT_TRUE(sdk.SetLogFile(logPath.string()));
  VorlinApp::init(sdk);
  EXPECT_TRUE(sdk.IsStarted());
  EXPECT_EQ(VorlinApp::Sdk(), &sdk);
  VorlinApp::Shutdown();
  EXPECT_EQ(VorlinApp::Sdk(), nullptr);

  const std::string key = engine::BuiltSdkAppKey();
  // std::string::find reports an empty needle at position 0, so the searches below mean something
  // only for a key that has text.
  ASSERT_FALSE(key.empty());
  for (const engine::LogEntry& e : log.Entries()) EXPECT_EQ(e.text.find(key), std::string::npos) << e.text;
  std::ifstream in(logPath);
  std::stringstream written;
  written << in.rdbuf();
  // Finding the start record proves that the file was written and read back; without it the search
  // for the key would also pass on an empty file.
  EXPECT_NE(written.str().find("\"start\""), std::string::npos);
  EXPECT_EQ(written.str().find(key), std::string::npos);
}

TEST(VorlinGameConfigTest, TheRecordComesFromTheSdk) {
  struct Case {
    std::optional<std::string> remote;
    std::string read;
  };
  // A missing remote value and an empty one both read as an empty string, so callers of Current()
  // cannot tell them apart.
  for (const Case& c : {Case{"3 1 2", "3 1 2"}, Case{std::nullopt, ""}, Case{"", ""}}) {
    engine::Runtime rt;
    engine::SdkConfig config = engine::SdkConfig::Defaults();
    config.gameplaySequence = c.remote;
    rubout_test::GameSdk sdk(rt, config);
    VorlinGameConfig::SetCurrent({"ignored while an SDK is there"});
    EXPECT_EQ(VorlinGameConfig::Current().gameplay_sequence, c.read);
  }
  // The value set above is static and would be seen by later tests that run without an SDK.
  VorlinGameConfig::SetCurrent({});
}

}  // namespace
