#pragma once

// game/services: the application services (switches, sound, haptics, hints, advertising, analytics,
// connectivity); built on game/level.

#include "engine/di/container.h"

namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure

// Reports each level start (restarts included) and each win to the publisher SDK, with the shown
// level number taken when the level started.
class AnalyticsService : public engine::di::IInitializable {
 public:
  AnalyticsService(Infrastructure::LevelService& levelService, Infrastructure::ProgressService& progress)
      : _progress(progress), _levelService(levelService) {}

  void Initialize() override;
  void ClassicLevelStarted();
  void ClassicLevelFinished();

 private:
  Infrastructure::ProgressService& _progress;
  Infrastructure::LevelService& _levelService;
  int levelNum = 0;
};
