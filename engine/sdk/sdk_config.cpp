#include "engine/sdk/sdk_config.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <vector>

namespace engine {
namespace {

using nlohmann::json;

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

void RejectUnknownFields(const json& object, const std::string& path, const std::set<std::string>& known) {
  for (auto it = object.begin(); it != object.end(); ++it) {
    if (!known.count(it.key())) throw FieldError{path + it.key(), "unknown field"};
  }
}

double ReadSeconds(const json& v, const std::string& field) {
  if (!v.is_number() || !std::isfinite(v.get<double>()) || v.get<double>() < 0)
    throw FieldError{field, "expected a number of seconds, 0 or more"};
  return v.get<double>();
}

AdAvailability ReadAvailability(const json& v, const std::string& field) {
  if (v.is_string()) {
    if (v == "always") return {AdAvailability::Mode::Always, 0};
    if (v == "never") return {AdAvailability::Mode::Never, 0};
  } else if (v.is_object()) {
    RejectUnknownFields(v, field + ".", {"after_seconds"});
    if (v.contains("after_seconds"))
      return {AdAvailability::Mode::AfterSeconds,
              ReadSeconds(v.at("after_seconds"), field + ".after_seconds")};
  }
  throw FieldError{field, R"(expected "always", "never" or {"after_seconds": T})"};
}

PlacementConfig ReadPlacement(const json& v, const std::string& field, PlacementConfig p) {
  if (!v.is_object()) throw FieldError{field, "expected an object"};
  RejectUnknownFields(v, field + ".", {"availability", "ad_seconds", "show_fails", "reward"});
  if (v.contains("availability"))
    p.availability = ReadAvailability(v.at("availability"), field + ".availability");
  if (v.contains("ad_seconds")) p.adSeconds = ReadSeconds(v.at("ad_seconds"), field + ".ad_seconds");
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

// Parses with comments allowed and duplicate keys refused (the last one would silently win).
json ParseStrict(const std::string& text, std::string& duplicate) {
  std::vector<std::set<std::string>> seen;
  json::parser_callback_t onEvent = [&](int, json::parse_event_t event, json& parsed) {
    if (event == json::parse_event_t::object_start) {
      seen.emplace_back();
    } else if (event == json::parse_event_t::object_end) {
      if (!seen.empty()) seen.pop_back();
    } else if (event == json::parse_event_t::key && !seen.empty()) {
      const std::string key = parsed.get<std::string>();
      if (!seen.back().insert(key).second && duplicate.empty()) duplicate = key;
    }
    return true;
  };
  return json::parse(text, onEvent, /*allow_exceptions=*/true, /*ignore_comments=*/true);
}

}  // namespace

const PlacementConfig& SdkConfig::ForPlacement(const std::string& name) const {
  auto it = placements.find(name);
  return it == placements.end() ? otherPlacements : it->second;
}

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
  SdkConfigResult result{SdkConfig::Defaults(), ""};
  json j;
  std::string duplicate;
  try {
    j = ParseStrict(text, duplicate);
  } catch (const json::exception& e) {
    result.error = sourceName + ": " + e.what();
    return result;
  }
  if (!duplicate.empty()) {
    result.error = sourceName + ": field '" + duplicate + "': duplicate key";
    return result;
  }
  if (!j.is_object()) {
    result.error = sourceName + ": expected a JSON object";
    return result;
  }
  SdkConfig parsed = SdkConfig::Defaults();
  try {
    RejectUnknownFields(j, "", {"placements", "other_placements", "rating_prompt", "gameplay_sequence"});
    if (j.contains("placements")) {
      const json& ps = j.at("placements");
      if (!ps.is_object()) throw FieldError{"placements", "expected an object of placement name to settings"};
      for (auto it = ps.begin(); it != ps.end(); ++it) {
        const std::string& name = it.key();
        auto known = parsed.placements.find(name);
        PlacementConfig base = known == parsed.placements.end() ? PlacementConfig{} : known->second;
        parsed.placements[name] = ReadPlacement(it.value(), "placements." + name, base);
      }
    }
    if (j.contains("other_placements"))
      parsed.otherPlacements =
          ReadPlacement(j.at("other_placements"), "other_placements", parsed.otherPlacements);
    if (j.contains("rating_prompt")) {
      if (!j.at("rating_prompt").is_boolean()) throw FieldError{"rating_prompt", "expected true or false"};
      parsed.ratingPrompt = j.at("rating_prompt").get<bool>();
    }
    if (j.contains("gameplay_sequence")) {
      const json& s = j.at("gameplay_sequence");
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

SdkConfigResult LoadSdkConfig(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return {SdkConfig::Defaults(), path + ": cannot be read"};
  std::stringstream buffer;
  buffer << in.rdbuf();
  return ParseSdkConfig(buffer.str(), path);
}

}  // namespace engine
