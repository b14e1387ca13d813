#pragma once

#include <string>
#include <vector>

#include "engine/di/container.h"
#include "game/flow/i_level_sequence_service.h"

namespace engine {
class PreferenceStore;
}
class LevelSequence;
class RemoteConfigsService;

namespace Infrastructure {

class ProgressService;

// Builds the level order once at start (the remote order, or the reshuffled one stored at the last
// lap end), maps positions to level templates and runs the lap end.
class MainLevelSequenceService : public ILevelSequenceService, public engine::di::IInitializable {
 public:
  static constexpr const char* SavedSequenceKey = "SavedSequence";
  static constexpr const char* SavedLengthKey = "SavedLength";

  MainLevelSequenceService(RemoteConfigsService& configService, const LevelSequence& levelSequence,
                           ProgressService& progressService, engine::PreferenceStore& prefs);

  // Must run before the first level is asked for: it also sets the level count.
  void Initialize() override;
  std::string GetLevelByIndex(int index, bool needShuffle) override;

  // Entry p is the level-list index played at position p; empty when positions index the level
  // list directly.
  const std::vector<int>& LevelSequencesIndexes() const { return levelSequencesIndexes; }

 private:
  bool WasContentAdded() const;
  bool WasContentDeleted() const;
  void OnContentAdded(const std::string& remote);
  void OnContentDeleted(const std::string& remote);
  std::string SavedLevelSequence() const;
  void SetSavedLevelSequence(const std::string& value);
  int SavedLevelSequenceLength() const;
  void SetSavedLevelSequenceLength(int value);
  void ShuffleLevelIndexes();

  const LevelSequence& _levelSequence;
  ProgressService& _progressService;
  RemoteConfigsService& _configService;
  engine::PreferenceStore& _prefs;
  std::vector<int> levelSequencesIndexes;
  int skipStartLevelsNumAfterLap = 20;
  int skipFinishLevelsNumAfterLap = 60;
};

}  // namespace Infrastructure
