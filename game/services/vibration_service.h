#pragma once

#include "engine/di/container.h"

namespace Infrastructure {
class LevelService;
}
class SettingsService;

// One light haptic pulse per won level, when the vibration switch is on at that moment.
class VibrationService : public engine::di::IInitializable {
 public:
  VibrationService(Infrastructure::LevelService& levelService, SettingsService& settingsService)
      : _levelService(levelService), _settingsService(settingsService) {}

  void Initialize() override;
  void LevelWonVibration();

 private:
  Infrastructure::LevelService& _levelService;
  SettingsService& _settingsService;
};
