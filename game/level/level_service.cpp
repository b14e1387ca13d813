/*
 * Turns each level request into an ordered run of hub events; for a restart and for a next level,
 * the data reset goes out ahead of the event that does the change.
 */
#include "game/level/level_service.h"

namespace Infrastructure {

void LevelService::UnloadAllLevels() {
  if (OnAllLevelsUnloaded) OnAllLevelsUnloaded.Invoke();
}

void LevelService::RestartCalled(bool callInterstitial) {
  OnResetDataBetweenLevels.Raise();
  if (callInterstitial) OnRestartInterstitialCalled.Raise();
  OnRestartCalled.Raise();
}

void LevelService::NextLevelCalled() {
  if (!OnNextLevelInterstitialCalled.HasSubscribers()) return;
  // The continuation holds a plain pointer to this hub, so the hub must still exist when the
  // subscriber runs it.
  OnNextLevelInterstitialCalled.Raise([this] { NextLevelActions(); });
}

void LevelService::NextLevelActions() {
  OnResetDataBetweenLevels.Raise();
  OnNextLevelCalled.Raise();
}

void LevelService::LevelWon() {
  OnPreLevelWon.Raise();
  OnLevelWon.Raise();
  OnPostLevelWon.Raise();
}

void LevelService::LevelFailed() { OnLevelFailed.Raise(); }

void LevelService::StartLevel(const ILevelRecord& level) {
  OnLevelStarted.Raise();
  if (level.HasPhysicPuzzle()) OnPhysicLevelStarted.Raise();
}

void LevelService::LevelTaskUpdated(const std::string& task) { OnLevelTaskUpdated.Raise(task); }

}  // namespace Infrastructure
