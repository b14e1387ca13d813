/*
 * Checks that LoadSdkConfig turns a JSON file into a config plus an error string. An empty error
 * means the file was accepted, with defaults filling whatever it omits. On failure the error names
 * the file, and for a bad field its dotted path, while the returned config equals the defaults, so
 * a caller can carry on with it either way.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/sdk/sdk_config.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::AdAvailability;
using engine::RewardOutcome;
using engine::SdkConfig;

TEST(SdkConfig, ShippedFileMatchesTheBuiltInDefaults) {
  // Reads the real content file from the source tree, so changing a default in the code or in the
  // file alone breaks this test.
  const std::string path = std::string(RUBOUT_TEST_SOURCE_DIR) + "/content/sdk/default_config.json";
  engine::SdkConfigResult loaded = engine::LoadSdkConfig(path);
  EXPECT_EQ(loaded.error, "");
  EXPECT_TRUE(loaded.config == SdkConfig::Defaults());
  EXPECT_FALSE(loaded.config.gameplaySequence.has_value());
}

TEST(SdkConfig, ReadsEveryFieldAndKeepsDefaultsForWhatIsNotGiven) {
  rubout_test::TempDir dir;
  const auto path = dir / "sdk.json";
  // The JSON holds a // comment on purpose, as the loader has to accept one. The stream is a
  // temporary that closes at the semicolon, so the text is written before the load.
  std::ofstream(path) << R"({
    // a tester's setup
    "placements": {
      "ad_rewarded_hint": { "availability": "never", "reward": "closed_early" },
      "ad_interstitial_afterLevel": { "availability": { "after_seconds": 2.5 }, "ad_seconds": 0, "show_fails": true }
    },
    "rating_prompt": false,
    "gameplay_sequence": " 4  2 "
  })";
  engine::SdkConfigResult r = engine::LoadSdkConfig(path.string());
  ASSERT_EQ(r.error, "");
  const SdkConfig defaults = SdkConfig::Defaults();
  const auto& hint = r.config.ForPlacement("ad_rewarded_hint");
  EXPECT_EQ(hint.availability.mode, AdAvailability::Mode::Never);
  EXPECT_EQ(hint.reward, RewardOutcome::ClosedEarly);
  // The file sets no ad_seconds for this placement, so the value comes from the defaults of the
  // same placement, field by field.
  EXPECT_EQ(hint.adSeconds, defaults.ForPlacement("ad_rewarded_hint").adSeconds);
  const auto& after = r.config.ForPlacement("ad_interstitial_afterLevel");
  EXPECT_EQ(after.availability.mode, AdAvailability::Mode::AfterSeconds);
  EXPECT_EQ(after.availability.seconds, 2.5);
  // Zero is a legal length and must not be mistaken for "not given".
  EXPECT_EQ(after.adSeconds, 0);
  EXPECT_TRUE(after.showFails);
  // Listing some placements does not remove the others.
  EXPECT_TRUE(r.config.ForPlacement("ad_interstitial_restartLevel") ==
              defaults.ForPlacement("ad_interstitial_restartLevel"));
  EXPECT_FALSE(r.config.ratingPrompt);
  // The text is kept exactly as written, spaces included; loading does not parse or trim it.
  EXPECT_EQ(r.config.gameplaySequence, " 4  2 ");
  // A name with no entry of its own gets the otherPlacements settings.
  EXPECT_TRUE(r.config.ForPlacement("unnamed") == defaults.otherPlacements);
}

TEST(SdkConfig, MalformedConfigNamesFileAndFieldAndKeepsDefaults) {
  struct Case {
    const char* text;
    const char* field;  // expected in the message
  };
  // Beyond wrong types, these cases pin down that unknown keys and repeated keys are errors. A
  // misspelt key such as ratingPrompt is reported instead of quietly having no effect, and a
  // repeated one does not let the last value win. Syntax errors have no field, so their entries
  // expect a piece of the message instead.
  const std::vector<Case> cases = {
      {R"({"placements": {"ad_rewarded_hint": {"availability": "sometimes"}}})",
       "placements.ad_rewarded_hint.availability"},
      {R"({"placements": {"p": {"availability": {"after_seconds": -1}}}})",
       "placements.p.availability.after_seconds"},
      {R"({"placements": {"p": {"availability": {"after": 3}}}})", "placements.p.availability.after"},
      {R"({"placements": {"p": {"ad_seconds": "3"}}})", "placements.p.ad_seconds"},
      {R"({"placements": {"p": {"show_fails": 1}}})", "placements.p.show_fails"},
      {R"({"placements": {"p": {"reward": "maybe"}}})", "placements.p.reward"},
      {R"({"placements": {"p": {"colour": "red"}}})", "placements.p.colour"},
      {R"({"placements": []})", "placements"},
      {R"({"rating_prompt": "yes"})", "rating_prompt"},
      {R"({"gameplay_sequence": [1, 2]})", "gameplay_sequence"},
      {R"({"gameplay_sequence": "1", "gameplay_sequence": "2"})", "gameplay_sequence"},
      {R"({"ratingPrompt": true})", "ratingPrompt"},
      // Every number is bounded: an advertisement of 1e308 s would overflow its countdown.
      {R"({"placements": {"p": {"ad_seconds": 1e308}}})", "placements.p.ad_seconds"},
      {R"({"other_placements": {"ad_seconds": 601}})", "other_placements.ad_seconds"},
      {R"({"placements": {"p": {"availability": {"after_seconds": 1e300}}}})",
       "placements.p.availability.after_seconds"},
      {R"({"placements": {"p": {"ad_seconds": 1}, "p": {"ad_seconds": 2}}})", "placements.p"},
      {R"({"placements": {)", "parse error"},
      {R"([1, 2])", "expected a JSON object"},
  };
  rubout_test::TempDir dir;
  const auto path = dir / "broken.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Opening the stream truncates the file, so the one path serves all cases in turn.
    std::ofstream(path) << c.text;
    engine::SdkConfigResult r = engine::LoadSdkConfig(path.string());
    EXPECT_NE(r.error.find(path.string()), std::string::npos) << r.error;
    EXPECT_NE(r.error.find(c.field), std::string::npos) << r.error;
    // Nothing from a rejected file survives. In the repeated "p" case the first entry is valid by
    // itself, yet it is dropped too.
    EXPECT_TRUE(r.config == SdkConfig::Defaults());
  }
}

TEST(SdkConfig, AMissingFileIsAnErrorNamingIt) {
  // The path is missing by design; the result follows the same contract as a malformed file.
  engine::SdkConfigResult r = engine::LoadSdkConfig("/nonexistent/sdk.json");
  EXPECT_NE(r.error.find("/nonexistent/sdk.json"), std::string::npos);
  EXPECT_TRUE(r.config == SdkConfig::Defaults());
}

}  // namespace
