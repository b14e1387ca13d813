#include "game/ui/block_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/flow/level_service.h"

namespace {
bool HasServices(const BaseWindow& window, const void* levelService) {
  if (levelService) return true;
  engine::Log::Error(window.TypeName() + " on '" + window.gameObject()->Path() +
                     "' was made without its services");
  return false;
}
}  // namespace

void BlockUI::Construct(Infrastructure::LevelService& levelService) { _levelService = &levelService; }

void BlockUI::OnAwake() {
  BaseWindow::OnAwake();
  if (!HasServices(*this, _levelService)) return;
  _levelService->OnResetDataBetweenLevels.Subscribe([this] { Show(); }, this);
  _levelService->OnLevelStarted.Subscribe([this] { Hide(); }, this);
}
