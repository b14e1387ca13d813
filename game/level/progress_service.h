#pragma once

#include <limits>

namespace engine {
class PreferenceStore;
}

namespace Infrastructure {

// How far the player has come: play position, shown level number and lap, kept in the preference
// store (every set is written at once), and the level count of this run, kept in memory.
class ProgressService {
 public:
  static constexpr const char* LevelIndexKey = "ClassicLevelIndexKey";
  static constexpr const char* LevelShowNumKey = "ClassicLevelShowNumKey";
  static constexpr const char* LapKey = "ClassicLapKey";

  explicit ProgressService(engine::PreferenceStore& prefs) : prefs_(prefs) {}

  // Counts up by one per won level and never wraps; 1 when nothing is stored.
  int LevelShowNumber() const;
  void SetLevelShowNumber(int value);

  // The position of the level to play next, wrapped to the level count once that is known, so
  // writing LevelsCount reads back as 0. Never negative.
  int LevelIndex() const;
  void SetLevelIndex(int value);

  int Lap() const;
  void SetLap(int value);

  // The shown number and the lap only count up: one more, held at the largest int rather than
  // wrapping to a negative count.
  static constexpr int CountUp(int value) {
    return value < std::numeric_limits<int>::max() ? value + 1 : value;
  }

  int LevelsCount() const { return levelsCount_; }
  void SetLevelsCount(int value) { levelsCount_ = value; }

 private:
  engine::PreferenceStore& prefs_;
  int levelsCount_ = 0;
};

}  // namespace Infrastructure
