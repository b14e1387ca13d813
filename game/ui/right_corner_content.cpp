/*
 * Ties a window's visibility to two level events. The physics event has to be raised after the
 * general start, or the hide would win and the content would stay hidden.
 */
#include "game/ui/right_corner_content.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_service.h"

void RightCornerContent::Construct(Infrastructure::LevelService& levelService) {
  _levelService = &levelService;
}

void RightCornerContent::OnAwake() {
  BaseWindow::OnAwake();
  if (!_levelService) {
    engine::Log::Error("RightCornerContent on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _levelService->OnLevelStarted.Subscribe([this] { Hide(); }, this);
  _levelService->OnPhysicLevelStarted.Subscribe([this] { Show(); }, this);
}
