/*
 * Reads the level list from JSON and maps positions to GUIDs. Load gets the text and hands it to
 * Parse, which checks the top-level fields before it copies any entry. The first problem ends the
 * parse with a logged error and an empty optional, so no partial list reaches a caller.
 */
#include "game/flow/level_sequence.h"

#include <nlohmann/json.hpp>

#include "engine/assets/asset_ref.h"
#include "engine/assets/json_file.h"
#include "engine/core/log.h"
#include "engine/core/read_file.h"

namespace {

// Returns the empty optional so that a failed check can log and leave in one statement.
std::optional<LevelSequence> Fail(const std::string& source, const std::string& message) {
  engine::Log::Error(source + ": " + message);
  return std::nullopt;
}

}  // namespace

std::optional<LevelSequence> LevelSequence::Load(const std::filesystem::path& file) {
  std::string reason;
  std::optional<std::string> text = engine::ReadRegularFile(file, engine::kContentFileLimit, reason);
  if (!text) return Fail(file.string(), "cannot read the level list: " + reason);
  return Parse(*text, file.string());
}

std::optional<LevelSequence> LevelSequence::Parse(std::string_view json, const std::string& source) {
  std::vector<std::string> errors;
  std::unique_ptr<engine::JsonFile> file = engine::JsonFile::Parse(json, source, errors);
  if (!file) {
    engine::Log::Error(errors.empty() ? source + ": not valid JSON" : errors.front());
    return std::nullopt;
  }
  // Duplicate keys would silently drop one of the values, so they are an error.
  if (!file->duplicates().empty())
    return Fail(source, "LevelSequence: duplicate key \"" + file->duplicates().front().key + "\"");
  // doc refers into file, so file has to stay alive until the entries are copied out.
  const nlohmann::json& doc = *static_cast<const nlohmann::json*>(file->root());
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
  // One bad entry rejects the whole list: skipping it would shift later positions, so without
  // entry 1 of three, index 1 would give the third level.
  for (size_t i = 0; i < levels->size(); ++i) {
    const auto& entry = (*levels)[i];
    if (!entry.is_string() || !engine::IsGuid(entry.get<std::string>()))
      return Fail(source, "LevelSequence.levels[" + std::to_string(i) +
                              "]: expected a 32-hex-digit asset GUID, got " + entry.dump());
    sequence.listOfLevels.push_back(entry.get<std::string>());
  }
  return sequence;
}

std::string LevelSequence::GetLevelByIndex(int index) const {
  // Without this return the upper bound below would be -1, under the lower bound 0, and std::clamp
  // is undefined for that.
  if (listOfLevels.empty()) return {};
  // With three entries, index 7 becomes 2 and index -1 becomes 0.
  return listOfLevels[std::clamp(index, 0, LevelsCount() - 1)];
}
