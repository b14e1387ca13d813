#pragma once

namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure

// Reports each level start (restarts included) and each win to the publisher SDK, with the shown
// level number taken when the level started.
class AnalyticsService {
 public:
  AnalyticsService(Infrastructure::LevelService& levelService, Infrastructure::ProgressService& progress)
      : _progress(progress), _levelService(levelService) {}

  void Initialize();
  void ClassicLevelStarted();
  void ClassicLevelFinished();

 private:
  Infrastructure::ProgressService& _progress;
  Infrastructure::LevelService& _levelService;
  int levelNum = 0;
};
