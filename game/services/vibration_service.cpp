#include "game/services/vibration_service.h"

#include "engine/device/haptics.h"
#include "game/level/level_service.h"
#include "game/services/settings_service.h"

void VibrationService::Initialize() {
  _levelService.OnLevelWon.Subscribe([this] { LevelWonVibration(); });
}

// No fallback to a plain vibration and no controller rumble: a device without haptics stays still.
void VibrationService::LevelWonVibration() {
  if (_settingsService.IsVibroOn()) engine::Haptics::LightImpact();
}
