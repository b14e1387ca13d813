#pragma once

#include <functional>
#include <string>

#include "engine/core/event.h"
#include "game/level/i_level_record.h"

namespace Infrastructure {

// The hub the level life cycle travels over. It holds nothing but its handler lists and decides
// nothing: each operation raises a fixed sequence of events, skipping those with no handler.
class LevelService {
 public:
  using Continuation = std::function<void()>;

  engine::Callback<> OnAllLevelsUnloaded;
  engine::Event<const std::string&> OnLevelTaskUpdated;
  // The one subscriber (the advertising wrapper) must run the continuation exactly once.
  engine::Event<Continuation> OnNextLevelInterstitialCalled;
  engine::Event<> OnRestartInterstitialCalled;
  engine::Event<> OnRestartCalled;
  engine::Event<> OnNextLevelCalled;
  engine::Event<> OnResetDataBetweenLevels;
  engine::Event<> OnLevelStarted;
  engine::Event<> OnPhysicLevelStarted;
  engine::Event<> OnPreLevelWon;
  engine::Event<> OnLevelWon;
  engine::Event<> OnPostLevelWon;
  engine::Event<> OnLevelFailed;

  void UnloadAllLevels();
  void RestartCalled(bool callInterstitial);
  // Without an interstitial handler nothing happens: the next level starts only through it.
  void NextLevelCalled();
  void NextLevelActions();
  void LevelWon();
  void LevelFailed();
  void StartLevel(const ILevelRecord& level);
  void LevelTaskUpdated(const std::string& task);
};

}  // namespace Infrastructure
