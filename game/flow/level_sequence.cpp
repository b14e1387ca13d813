#include "game/flow/level_sequence.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace {

bool IsGuid(const std::string& text) {
  return text.size() == 32 && std::all_of(text.begin(), text.end(), [](char c) {
           return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
         });
}

std::optional<LevelSequence> Fail(const std::string& source, const std::string& message) {
  engine::Log::Error(source + ": " + message);
  return std::nullopt;
}

}  // namespace

std::optional<LevelSequence> LevelSequence::Load(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return Fail(file.string(), "cannot read the level list");
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), file.string());
}

std::optional<LevelSequence> LevelSequence::Parse(std::string_view json, const std::string& source) {
  // Duplicate keys would silently drop one of the values, so they are an error.
  std::vector<std::set<std::string>> keysPerObject;
  std::string duplicate;
  auto callback = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    if (event == Event::object_start) {
      keysPerObject.emplace_back();
    } else if (event == Event::object_end) {
      if (!keysPerObject.empty()) keysPerObject.pop_back();
    } else if (event == Event::key && !keysPerObject.empty()) {
      const std::string key = parsed.get<std::string>();
      if (!keysPerObject.back().insert(key).second && duplicate.empty()) duplicate = key;
    }
    return true;
  };

  nlohmann::json doc;
  try {
    doc = nlohmann::json::parse(json.begin(), json.end(), callback, /*allow_exceptions=*/true,
                                /*ignore_comments=*/true);
  } catch (const nlohmann::json::exception& e) {
    return Fail(source, std::string("not valid JSON: ") + e.what());
  }
  if (!duplicate.empty()) return Fail(source, "LevelSequence: duplicate key \"" + duplicate + "\"");
  if (!doc.is_object()) return Fail(source, "the level list must be a JSON object");

  auto type = doc.find("type");
  if (type == doc.end() || !type->is_string() || type->get<std::string>() != "LevelSequence")
    return Fail(source, "LevelSequence.type: expected \"LevelSequence\"");
  for (const auto& [key, value] : doc.items()) {
    if (key != "type" && key != "levels") return Fail(source, "LevelSequence." + key + ": unknown field");
  }
  auto levels = doc.find("levels");
  if (levels == doc.end() || !levels->is_array())
    return Fail(source, "LevelSequence.levels: expected an array of level asset GUIDs");
  // The game cannot pick a level from an empty list.
  if (levels->empty()) return Fail(source, "LevelSequence.levels: the level list is empty");

  LevelSequence sequence;
  sequence.source = source;
  for (size_t i = 0; i < levels->size(); ++i) {
    const auto& entry = (*levels)[i];
    if (!entry.is_string() || !IsGuid(entry.get<std::string>()))
      return Fail(source, "LevelSequence.levels[" + std::to_string(i) +
                              "]: expected a 32-hex-digit asset GUID, got " + entry.dump());
    sequence.listOfLevels.push_back(entry.get<std::string>());
  }
  return sequence;
}

std::string LevelSequence::GetLevelByIndex(int index) const {
  if (listOfLevels.empty()) return {};
  return listOfLevels[std::clamp(index, 0, LevelsCount() - 1)];
}
