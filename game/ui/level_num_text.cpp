/*
 * Writes the level number into a text each time the level service reports a level start. Awake
 * makes the subscription, so Construct has to hand over both services before it runs.
 */
#include "game/ui/level_num_text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"

void LevelNumText::Construct(Infrastructure::ProgressService& progressService,
                             Infrastructure::LevelService& levelService) {
  _progressService = &progressService;
  _levelService = &levelService;
}

void LevelNumText::Awake() {
  if (!_levelService || !_progressService) {
    engine::Log::Error("LevelNumText on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _levelService->OnLevelStarted.Subscribe([this] { ShowLevelNumber(); }, this);
}

void LevelNumText::ShowLevelNumber() {
  // Read afresh at each start, so the number follows the current progress.
  if (_levelNumText) _levelNumText->SetText(" " + std::to_string(_progressService->LevelShowNumber()));
}
