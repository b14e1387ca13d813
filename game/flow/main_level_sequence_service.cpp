#include "game/flow/main_level_sequence_service.h"

#include <algorithm>
#include <utility>

#include "engine/core/log.h"
#include "engine/prefs/preference_store.h"
#include "game/flow/level_sequence.h"
#include "game/flow/my_tools.h"
#include "game/flow/remote_configs_service.h"
#include "game/level/progress_service.h"

namespace Infrastructure {

MainLevelSequenceService::MainLevelSequenceService(RemoteConfigsService& configService,
                                                   const LevelSequence& levelSequence,
                                                   ProgressService& progressService,
                                                   engine::PreferenceStore& prefs)
    : _levelSequence(levelSequence),
      _progressService(progressService),
      _configService(configService),
      _prefs(prefs) {}

void MainLevelSequenceService::Initialize() {
  const std::string remote = _configService.LevelSequenceStringIndices();
  const int levelsInList = _levelSequence.LevelsCount();
  if (levelsInList == 0) {
    engine::Log::Error("Level list " +
                       (_levelSequence.source.empty() ? std::string("(unnamed)") : _levelSequence.source) +
                       " has no levels; no level can be played");
  }

  levelSequencesIndexes.clear();
  if (!MyTools::IsBlank(remote)) {
    levelSequencesIndexes = MyTools::ConvertNumStringToIntList(remote, 0, levelsInList);
    // A level count of 0 would turn off the wrap of the play position and the lap end.
    if (levelSequencesIndexes.empty())
      engine::Log::Warning("Remote level order \"" + remote +
                           "\" gives no usable entry; playing the level list in its own order");
  }
  if (levelSequencesIndexes.empty()) {
    _progressService.SetLevelsCount(levelsInList);
    return;
  }
  _progressService.SetLevelsCount(static_cast<int>(levelSequencesIndexes.size()));

  if (WasContentAdded()) {
    OnContentAdded(remote);
  } else if (WasContentDeleted()) {
    OnContentDeleted(remote);
  } else if (_progressService.Lap() == 0) {
    // A new remote order of the same length takes effect.
    SetSavedLevelSequence(remote);
  } else {
    // Mid-lap: keep playing the order reshuffled at the last lap end.
    std::vector<int> saved = MyTools::ConvertNumStringToIntList(SavedLevelSequence(), 0, levelsInList);
    if (!saved.empty()) {
      levelSequencesIndexes = std::move(saved);
    } else {
      // An empty order would make positions index the level list and stop the reshuffle for good.
      engine::Log::Warning(std::string("Stored level order \"") + SavedSequenceKey +
                           "\" gives no usable entry; using the remote order");
      SetSavedLevelSequence(remote);
    }
  }
}

std::string MainLevelSequenceService::GetLevelByIndex(int index, bool needShuffle) {
  if (needShuffle) {
    _progressService.SetLap(ProgressService::CountUp(_progressService.Lap()));
    _progressService.SetLevelIndex(skipStartLevelsNumAfterLap);
    if (!MyTools::IsBlank(SavedLevelSequence())) ShuffleLevelIndexes();
  }
  if (!levelSequencesIndexes.empty()) {
    // The stored order can be shorter than the level count (levels removed since it was stored).
    const int last = static_cast<int>(levelSequencesIndexes.size()) - 1;
    index = levelSequencesIndexes[std::clamp(index, 0, last)];
  }
  return _levelSequence.GetLevelByIndex(index);
}

bool MainLevelSequenceService::WasContentAdded() const {
  return SavedLevelSequenceLength() < static_cast<int>(levelSequencesIndexes.size());
}

bool MainLevelSequenceService::WasContentDeleted() const {
  return SavedLevelSequenceLength() > static_cast<int>(levelSequencesIndexes.size());
}

void MainLevelSequenceService::OnContentAdded(const std::string& remote) {
  const int oldLength = SavedLevelSequenceLength();
  SetSavedLevelSequenceLength(static_cast<int>(levelSequencesIndexes.size()));
  SetSavedLevelSequence(remote);
  if (_progressService.Lap() >= 1) {
    // Play resumes at the first position beyond the old order.
    _progressService.SetLevelIndex(oldLength);
    _progressService.SetLap(0);
  }
}

void MainLevelSequenceService::OnContentDeleted(const std::string& remote) {
  const int length = static_cast<int>(levelSequencesIndexes.size());
  SetSavedLevelSequenceLength(length);
  SetSavedLevelSequence(remote);
  if (_progressService.LevelIndex() >= length) _progressService.SetLevelIndex(skipStartLevelsNumAfterLap);
}

std::string MainLevelSequenceService::SavedLevelSequence() const {
  return _prefs.GetString(SavedSequenceKey);
}

void MainLevelSequenceService::SetSavedLevelSequence(const std::string& value) {
  _prefs.SetString(SavedSequenceKey, value);
}

int MainLevelSequenceService::SavedLevelSequenceLength() const { return _prefs.GetInt(SavedLengthKey, 0); }

void MainLevelSequenceService::SetSavedLevelSequenceLength(int value) {
  _prefs.SetInt(SavedLengthKey, value);
}

void MainLevelSequenceService::ShuffleLevelIndexes() {
  // With no order in memory (no remote order at this start) there is nothing to shuffle, and
  // storing the empty result would wipe the saved order.
  if (levelSequencesIndexes.empty()) return;
  MyTools::ShuffleLevelIndexes(skipStartLevelsNumAfterLap, skipFinishLevelsNumAfterLap,
                               levelSequencesIndexes);
  SetSavedLevelSequence(MyTools::ConvertIndexListToString(levelSequencesIndexes));
}

}  // namespace Infrastructure
