/*
 * Passes progress straight to and from the preference store, cleaning the level position on both
 * write and read.
 */
#include "game/level/progress_service.h"

#include <algorithm>

#include "engine/prefs/preference_store.h"

namespace Infrastructure {

int ProgressService::LevelShowNumber() const { return prefs_.GetInt(LevelShowNumKey, 1); }

void ProgressService::SetLevelShowNumber(int value) { prefs_.SetInt(LevelShowNumKey, value); }

int ProgressService::LevelIndex() const {
  const int stored = prefs_.GetInt(LevelIndexKey, 0);
  // With 10 levels, a stored 10 reads as 0 and 23 as 3. A negative remainder keeps its sign, hence
  // the clamp below.
  const int index = levelsCount_ > 0 ? stored % levelsCount_ : stored;
  return std::max(index, 0);
}

void ProgressService::SetLevelIndex(int value) { prefs_.SetInt(LevelIndexKey, std::max(0, value)); }

int ProgressService::Lap() const { return prefs_.GetInt(LapKey, 0); }

void ProgressService::SetLap(int value) { prefs_.SetInt(LapKey, value); }

}  // namespace Infrastructure
