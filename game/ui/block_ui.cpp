/*
 * Drives the cover from two level events, subscribed after the base has wired the close buttons.
 * Without Construct before OnAwake it logs an error and follows neither event.
 */
#include "game/ui/block_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_service.h"

void BlockUI::Construct(Infrastructure::LevelService& levelService) { _levelService = &levelService; }

void BlockUI::OnAwake() {
  BaseWindow::OnAwake();
  if (!_levelService) {
    engine::Log::Error("BlockUI on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _levelService->OnResetDataBetweenLevels.Subscribe([this] { Show(); }, this);
  _levelService->OnLevelStarted.Subscribe([this] { Hide(); }, this);
}
