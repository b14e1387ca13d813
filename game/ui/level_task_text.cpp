/*
 * Copies each task text the level service announces straight into a text element; Construct must
 * run before Awake, which otherwise logs an error and subscribes to nothing.
 */
#include "game/ui/level_task_text.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_service.h"

void LevelTaskText::Construct(Infrastructure::LevelService& levelService) { _levelService = &levelService; }

void LevelTaskText::Awake() {
  if (!_levelService) {
    engine::Log::Error("LevelTaskText on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _levelService->OnLevelTaskUpdated.Subscribe(
      [this](const std::string& text) {
        if (_levelTaskText) _levelTaskText->SetText(text);
      },
      this);
}
