#pragma once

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

  int LevelsCount() const { return levelsCount_; }
  void SetLevelsCount(int value) { levelsCount_ = value; }

 private:
  engine::PreferenceStore& prefs_;
  int levelsCount_ = 0;
};

}  // namespace Infrastructure
