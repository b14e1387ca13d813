#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ordered list of every level template that ships with the game, as asset GUIDs.
class LevelSequence {
 public:
  // Reads {"type": "LevelSequence", "levels": ["<guid>", ...]}. On any problem, an empty list
  // included, logs an error naming the file and field and returns nothing.
  static std::optional<LevelSequence> Load(const std::filesystem::path& file);
  static std::optional<LevelSequence> Parse(std::string_view json, const std::string& source);

  int LevelsCount() const { return static_cast<int>(listOfLevels.size()); }
  // Clamped to the list: below 0 gives the first entry, beyond the end the last; empty for an
  // empty list.
  std::string GetLevelByIndex(int index) const;

  // Where the list came from, for error messages.
  std::string source;
  std::vector<std::string> listOfLevels;
};
