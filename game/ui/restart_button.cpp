/*
 * Turns a click into a restart request to the level service, unless a hint is active. The hint
 * state is read at click time, so the button needs no hint events of its own.
 */
#include "game/ui/restart_button.h"

#include "engine/core/log.h"
#include "game/level/level_service.h"
#include "game/services/hint_service.h"

void RestartButton::Construct(Infrastructure::LevelService& levelService, HintService& hintService) {
  this->levelService = &levelService;
  _hintService = &hintService;
}

void RestartButton::OnAwake() {
  BaseButton::OnAwake();
  if (!levelService || !_hintService) {
    engine::Log::Error("RestartButton on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  OnClicked.Subscribe([this] { OnRestartClicked(); }, this);
}

void RestartButton::OnRestartClicked() {
  if (!_hintService->IsHintActive()) levelService->RestartCalled(true);
}
