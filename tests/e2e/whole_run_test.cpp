#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/prefs/preference_store.h"
#include "tests/e2e/level_order.h"
#include "tests/e2e/replay.h"

namespace {

using rubout_test::Replay;
using rubout_test::ShippedLevels;

// Where play resumes after a lap, and the first reshuffled position of a remote order.
constexpr int kResumePosition = 20;

// "levels/level_16.json" -> "level_16_win.json"
std::string WinScript(const std::string& levelFile) {
  std::string stem = std::filesystem::path(levelFile).stem().string();
  return stem + "_win.json";
}

// Every shipped level plays its win script whenever it starts.
void PlayEveryLevelsWinScript(Replay& replay) {
  for (const auto& level : ShippedLevels()) {
    const std::string script = WinScript(level.file);
    if (std::filesystem::exists(std::filesystem::path(RUBOUT_TEST_SOURCE_DIR) / "tests/e2e/scripts" / script))
      replay.OnLevel(level.name, script);
    else
      ADD_FAILURE() << level.file << " has no " << script;
  }
}

// The levels won so far, in order.
std::vector<std::string> Wins(const Replay& replay) {
  std::vector<std::string> out;
  for (const auto& e : replay.events)
    if (e.kind == "won") out.push_back(e.level);
  return out;
}

std::vector<int> ParseOrder(const std::string& text) {
  std::vector<int> out;
  std::istringstream in(text);
  for (int v; in >> v;) out.push_back(v);
  return out;
}

std::string OrderString(const std::vector<int>& order) {
  std::string out;
  for (int v : order) out += (out.empty() ? "" : " ") + std::to_string(v);
  return out;
}

std::vector<int> Sorted(std::vector<int> v) {
  std::sort(v.begin(), v.end());
  return v;
}

// From a fresh data folder, the player wins every level of the order, taps Next after each win,
// leaves the game after the seventh and comes back, finishes the lap and plays on: after the lap
// the order resumes at position 20 modulo the level count.
TEST(WholeRun, EveryLevelInOrderAcrossTheLapWithARestartInTheMiddle) {
  const int count = static_cast<int>(ShippedLevels().size());
  ASSERT_GT(count, 7);
  Replay replay;
  PlayEveryLevelsWinScript(replay);
  replay.TapNextAfterWins(150);
  // The rating popup offered after the win of level 4 would take the Next tap.
  replay.DeclineRatingPrompt();

  // First sitting: levels 1 to 7.
  ASSERT_TRUE(replay.RunUntil(9000, [&] { return replay.Count("won") == 7; })) << replay.failure;
  ASSERT_EQ(replay.Count("won"), 7) << replay.Story();
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), 7);
  EXPECT_EQ(replay.Pref("ClassicLevelShowNumKey"), 8);
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), 0);

  // Second sitting: the application starts again at level 8, plays to the end of the lap and on.
  const std::size_t firstSitting = replay.events.size();
  const int resume = kResumePosition % count;  // position 20 of the order, modulo its length
  const int wantedWins = count + 1;
  ASSERT_TRUE(replay.RunUntil(900 * count, [&] { return replay.Count("won") == wantedWins; }))
      << replay.failure;
  ASSERT_GT(replay.events.size(), firstSitting);
  EXPECT_EQ(replay.events[firstSitting].kind + " " + replay.events[firstSitting].level,
            "started " + ShippedLevels()[7].name);

  std::vector<std::string> expected;
  for (const auto& level : ShippedLevels()) expected.push_back(level.name);
  expected.push_back(ShippedLevels()[resume].name);
  EXPECT_EQ(Wins(replay), expected) << replay.Story();
  EXPECT_EQ(replay.Count("failed"), 0) << replay.Story();

  for (int shown = 1; shown <= wantedWins; ++shown) EXPECT_TRUE(replay.LevelCompletedLogged(shown)) << shown;
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), 1);
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), resume + 1);
  EXPECT_EQ(replay.Pref("ClassicLevelShowNumKey"), wantedWins + 1);
  EXPECT_EQ(replay.Errors(), "");
}

// A remote order of 90 entries (the shipped levels over and over, counting down, so that its last
// entry is the third level) comes from the simulated SDK. The player has taken it over and stands
// at its last position. Winning that level ends the lap: positions 20 to 29 and 30 to 88 are each
// reshuffled among themselves, 0 to 19 and 89 stay, the new order is stored and play goes on at
// position 20 of it, also after the application starts again.
TEST(WholeRun, ARemoteOrderOfNinetyIsReshuffledAtTheLapEndAndKeptAcrossARestart) {
  constexpr int kLength = 90, kLast = kLength - 1;
  const int count = static_cast<int>(ShippedLevels().size());
  ASSERT_GT(count, 2);
  std::vector<int> order(kLength);
  for (int p = 0; p < kLength; ++p) order[p] = (2 + kLast - p) % count;
  ASSERT_EQ(order[kLast], 2);
  const std::string remote = OrderString(order);

  Replay replay;
  const std::filesystem::path config = replay.dir / "sdk_config.json";
  {
    std::ofstream out(config);
    out << R"({"placements": {"ad_rewarded_hint": {"availability": "always", "ad_seconds": 5, "reward": "earned"}},)"
        << R"("other_placements": {"availability": "never", "ad_seconds": 3}, "rating_prompt": false,)"
        << "\"gameplay_sequence\": \"" << remote << "\"}";
  }
  replay.SdkConfig(config);
  replay.StartAt(kLast, 200);
  {
    engine::PreferenceStore prefs = engine::PreferenceStore::Open(replay.data.path());
    prefs.SetInt("SavedLength", kLength);
    prefs.SetString("SavedSequence", remote);
  }
  PlayEveryLevelsWinScript(replay);
  replay.TapNextAfterWins(150);

  ASSERT_TRUE(replay.RunUntil(1500, [&] { return replay.Count("started") == 2; })) << replay.failure;
  ASSERT_EQ(replay.Count("started"), 2) << replay.Story();
  EXPECT_EQ(Wins(replay), std::vector<std::string>{ShippedLevels()[2].name}) << replay.Story();
  EXPECT_TRUE(replay.LevelCompletedLogged(200)) << replay.SdkLog();
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), 1);
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kResumePosition);
  EXPECT_EQ(replay.Pref("ClassicLevelShowNumKey"), 201);
  EXPECT_EQ(replay.Pref("SavedLength"), kLength);

  const std::string savedText = engine::PreferenceStore::Open(replay.data.path()).GetString("SavedSequence");
  const std::vector<int> saved = ParseOrder(savedText);
  ASSERT_EQ(saved.size(), order.size()) << savedText;
  EXPECT_EQ(OrderString(saved), savedText) << "one space between entries, none around them";
  EXPECT_NE(saved, order) << "the lap end reshuffles the order";
  for (int p = 0; p < kResumePosition; ++p) EXPECT_EQ(saved[p], order[p]) << "position " << p;
  EXPECT_EQ(saved[kLast], order[kLast]) << "the last position never moves";
  const auto segment = [](const std::vector<int>& v, int from, int to) {
    return Sorted(std::vector<int>(v.begin() + from, v.begin() + to));
  };
  // The middle segment is 20 .. n - 61, the tail n - 60 .. n - 2.
  const int tail = kLength - 60;
  EXPECT_EQ(segment(saved, kResumePosition, tail), segment(order, kResumePosition, tail));
  EXPECT_EQ(segment(saved, tail, kLast), segment(order, tail, kLast));
  EXPECT_NE(std::vector<int>(saved.begin() + kResumePosition, saved.begin() + tail),
            std::vector<int>(order.begin() + kResumePosition, order.begin() + tail))
      << "the middle segment moves";
  EXPECT_NE(std::vector<int>(saved.begin() + tail, saved.begin() + kLast),
            std::vector<int>(order.begin() + tail, order.begin() + kLast))
      << "the tail segment moves";

  // Play resumes at position 20 of the reshuffled order, which here holds another level than the
  // remote order's position 20: the level started after the restart tells which order is in force.
  ASSERT_NE(saved[kResumePosition], order[kResumePosition]);
  const std::string resumed = ShippedLevels()[saved[kResumePosition]].name;
  EXPECT_EQ(replay.events.back().kind + " " + replay.events.back().level, "started " + resumed);

  // The application starts again: same remote order, lap 1, so the stored order is in force.
  const std::size_t firstRun = replay.events.size();
  ASSERT_TRUE(replay.RunUntil(60, [&] { return replay.events.size() > firstRun; })) << replay.failure;
  ASSERT_GT(replay.events.size(), firstRun);
  EXPECT_EQ(replay.events[firstRun].kind + " " + replay.events[firstRun].level, "started " + resumed);
  EXPECT_EQ(engine::PreferenceStore::Open(replay.data.path()).GetString("SavedSequence"), savedText);
  EXPECT_EQ(replay.Pref("ClassicLevelIndexKey"), kResumePosition);
  EXPECT_EQ(replay.Pref("ClassicLapKey", 0), 1);
  EXPECT_EQ(replay.Errors(), "");
}

}  // namespace
