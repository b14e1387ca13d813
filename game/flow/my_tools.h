#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// Reading, writing and lap-end reshuffling of level order strings.
class MyTools {
 public:
  // A draw in [min, max), minimum inclusive.
  using RandomRange = std::function<int(int min, int max)>;

  // Space-separated signed decimal indices; entries that do not parse or fall outside [min, max)
  // are logged and skipped. Order and duplicates are kept.
  static std::vector<int> ConvertNumStringToIntList(std::string_view stringNums, int min, int max);
  static std::string ConvertIndexListToString(const std::vector<int>& levelSequencesIndexes);
  // Shuffles positions S .. n-F-1 (only when n-F > S) and n-F .. n-2 among themselves; the first
  // positions and the last one stay. Draws from engine::Random unless given a source.
  static void ShuffleLevelIndexes(int skipStartLevelsNumAfterLap, int skipFinishLevelsNumAfterLap,
                                  std::vector<int>& currentLevelIndexesList);
  static void ShuffleLevelIndexes(int skipStartLevelsNumAfterLap, int skipFinishLevelsNumAfterLap,
                                  std::vector<int>& currentLevelIndexesList, const RandomRange& random);

  // Null-or-white-space in the order-string sense.
  static bool IsBlank(std::string_view text);
};
