/*
 * Builds an SdkConfig from JSON by laying the fields a file gives over the built-in defaults. The
 * Read helpers check one value each and throw a FieldError naming its dotted path; ParseSdkConfig
 * catches it and turns it into the result's error text. A file is taken whole or not at all: the
 * first error found leaves the defaults in the result.
 */
#include "engine/sdk/sdk_config.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

#include "engine/assets/json_file.h"
#include "engine/core/read_file.h"

namespace engine {
namespace {

using nlohmann::json;

// Thrown by the helpers below and caught in ParseSdkConfig, so it does not leave this file. The
// field is the full dotted path, such as placements.ad_rewarded_hint.reward.
struct FieldError {
  std::string field;
  std::string what;
};

PlacementConfig Placement(AdAvailability availability, double adSeconds) {
  PlacementConfig p;
  p.availability = availability;
  p.adSeconds = adSeconds;
  return p;
}

// A misspelt key is an error instead of a setting silently ignored. The path must already end in
// its dot, or be empty at the top level, because the key is appended directly.
void RejectUnknownFields(const json& object, const std::string& path, const std::set<std::string>& known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!known.count(it.key())) throw FieldError{path + it.key(), "unknown field"};
  }
}

// Bounds for the simulated SDK's times: wide enough for any test setup, narrow enough that the
// countdowns and clocks built from them stay exact and in range.
constexpr double kMaxAdSeconds = 600;
constexpr double kMaxAfterSeconds = 86400;

// The type test has to come first: get<double> on a string would throw the JSON library's own
// exception, which the FieldError handler does not catch. Both bounds are accepted, so 0 is a
// valid duration.
double ReadSeconds(const json& v, const std::string& field, double max) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0 || v.get<double>() > max)
    throw FieldError{field,
                     "expected a number of seconds from 0 to " + std::to_string(static_cast<int>(max))};
  return v.get<double>();
}

AdAvailability ReadAvailability(const json& v, const std::string& field) {
  if (v.is_string()) {
    if (v == "always") return {AdAvailability::Mode::Always, 0};
    if (v == "never") return {AdAvailability::Mode::Never, 0};
  } else if (v.is_object()) {
    // An empty object passes this check, finds no after_seconds and falls through to the error at
    // the end, as an unknown string does.
    RejectUnknownFields(v, field + ".", {"after_seconds"});
    if (v.contains("after_seconds"))
      return {AdAvailability::Mode::AfterSeconds,
              ReadSeconds(v.at("after_seconds"), field + ".after_seconds", kMaxAfterSeconds)};
  }
  throw FieldError{field, R"(expected "always", "never" or {"after_seconds": T})"};
}

// The settings to start from come in by value as p, and absent keys keep them. Given {"reward":
// "closed_early"} over the default for ad_rewarded_hint, the result still is available at once and
// lasts 5 seconds.
PlacementConfig ReadPlacement(const json& v, const std::string& field, PlacementConfig p) {
  if (!v.is_object()) throw FieldError{field, "expected an object"};
  RejectUnknownFields(v, field + ".", {"availability", "ad_seconds", "show_fails", "reward"});
  if (v.contains("availability"))
    p.availability = ReadAvailability(v.at("availability"), field + ".availability");
  if (v.contains("ad_seconds"))
    p.adSeconds = ReadSeconds(v.at("ad_seconds"), field + ".ad_seconds", kMaxAdSeconds);
  if (v.contains("show_fails")) {
    if (!v.at("show_fails").is_boolean()) throw FieldError{field + ".show_fails", "expected true or false"};
    p.showFails = v.at("show_fails").get<bool>();
  }
  if (v.contains("reward")) {
    const json& r = v.at("reward");
    if (r == "earned") {
      p.reward = RewardOutcome::Earned;
    } else if (r == "closed_early") {
      p.reward = RewardOutcome::ClosedEarly;
    } else {
      throw FieldError{field + ".reward", R"(expected "earned" or "closed_early")"};
    }
  }
  return p;
}

}  // namespace

// The reference points into this config, so it must not be kept past a change to the config.
const PlacementConfig& SdkConfig::ForPlacement(const std::string& name) const {
  auto it = placements.find(name);
  return it == placements.end() ? otherPlacements : it->second;
}

// These values serve both as the answer when a file is refused and as the base a file is laid
// over. Placements not listed here get otherPlacements, which offers nothing; gameplaySequence
// stays absent.
SdkConfig SdkConfig::Defaults() {
  SdkConfig c;
  const AdAvailability everyHalfMinute{AdAvailability::Mode::AfterSeconds, 30};
  c.placements["ad_interstitial_afterLevel"] = Placement(everyHalfMinute, 3);
  c.placements["ad_interstitial_restartLevel"] = Placement(everyHalfMinute, 3);
  c.placements["ad_rewarded_hint"] = Placement({AdAvailability::Mode::Always, 0}, 5);
  c.otherPlacements = Placement({AdAvailability::Mode::Never, 0}, 3);
  c.ratingPrompt = true;
  return c;
}

SdkConfigResult ParseSdkConfig(const std::string& text, const std::string& sourceName) {
  // The result holds the defaults from the start, so each early return below only has to set the
  // error.
  SdkConfigResult result{SdkConfig::Defaults(), ""};
  std::vector<std::string> errors;
  std::unique_ptr<JsonFile> doc = JsonFile::Parse(text, sourceName, errors);
  if (!doc) {
    result.error = errors.empty() ? sourceName + ": cannot be parsed" : errors.front();
    return result;
  }
  // A key given twice would let the later value win unseen.
  if (!doc->duplicates().empty()) {
    const JsonDuplicate& d = doc->duplicates().front();
    std::string field = d.where.empty() ? d.key : FormatJsonLocation(d.where) + "." + d.key;
    result.error = sourceName + ": field '" + field + "': duplicate key";
    return result;
  }
  const json& j = *static_cast<const json*>(doc->root());
  if (!j.is_object()) {
    result.error = sourceName + ": expected a JSON object";
    return result;
  }
  // Fields go into a separate config, so an error halfway through cannot leave a partly applied
  // one in the result.
  SdkConfig parsed = SdkConfig::Defaults();
  try {
    RejectUnknownFields(j, "", {"placements", "other_placements", "rating_prompt", "gameplay_sequence"});
    if (j.contains("placements")) {
      const json& ps = j.at("placements");
      if (!ps.is_object()) throw FieldError{"placements", "expected an object of placement name to settings"};
      for (auto it = ps.begin(); it != ps.end(); ++it) {
        const std::string& name = it.key();
        auto known = parsed.placements.find(name);
        // A name known to the defaults is adjusted from there. A new name starts from a plain
        // PlacementConfig, not from otherPlacements: listing it with {} makes it available at once
        // with 3 seconds, where leaving it out gives Never.
        PlacementConfig base = known == parsed.placements.end() ? PlacementConfig{} : known->second;
        parsed.placements[name] = ReadPlacement(it.value(), "placements." + name, base);
      }
    }
    // The base here is the default for unnamed placements, so giving only ad_seconds leaves their
    // availability at Never.
    if (j.contains("other_placements"))
      parsed.otherPlacements =
          ReadPlacement(j.at("other_placements"), "other_placements", parsed.otherPlacements);
    if (j.contains("rating_prompt")) {
      if (!j.at("rating_prompt").is_boolean()) throw FieldError{"rating_prompt", "expected true or false"};
      parsed.ratingPrompt = j.at("rating_prompt").get<bool>();
    }
    if (j.contains("gameplay_sequence")) {
      const json& s = j.at("gameplay_sequence");
      // An explicit null means the same as leaving the key out: no order is configured. A string
      // is stored as it stands, without checking that it holds indices.
      if (s.is_null()) {
        parsed.gameplaySequence.reset();
      } else if (s.is_string()) {
        parsed.gameplaySequence = s.get<std::string>();
      } else {
        throw FieldError{"gameplay_sequence", "expected null or a string of level indices"};
      }
    }
  } catch (const FieldError& e) {
    result.error = sourceName + ": field '" + e.field + "': " + e.what;
    return result;
  }
  result.config = std::move(parsed);
  return result;
}

// A file that cannot be read gives the defaults plus an error, just like one that fails to parse.
// The path doubles as the source name in messages.
SdkConfigResult LoadSdkConfig(const std::string& path) {
  std::string reason;
  std::optional<std::string> text = ReadRegularFile(path, kSdkConfigLimit, reason);
  if (!text) return {SdkConfig::Defaults(), path + ": " + reason};
  return ParseSdkConfig(*text, path);
}

}  // namespace engine
