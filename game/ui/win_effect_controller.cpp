/*
 * Plays the win effects when the level service reports a win and hides the check mark when it
 * reports a reset between levels.
 */
#include "game/ui/win_effect_controller.h"

#include "engine/core/log.h"
#include "game/level/level_service.h"

void WinEffectController::Construct(Infrastructure::LevelService& levelService) {
  _levelService = &levelService;
}

void WinEffectController::Awake() {
  // Construct has to run before Awake, since the subscriptions are made here; without the service
  // neither effect is triggered.
  if (!_levelService) {
    engine::Log::Error("WinEffectController on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  _levelService->OnResetDataBetweenLevels.Subscribe([this] { OnResetDataBetweenLevels(); }, this);
  _levelService->OnLevelWon.Subscribe([this] { OnLevelWon(); }, this);
}

void WinEffectController::OnResetDataBetweenLevels() {
  if (checkAnim) checkAnim->SetActive(false);
}

void WinEffectController::OnLevelWon() {
  if (checkAnim) {
    checkAnim->SetActive(false);
    checkAnim->SetActive(true);
  }
  if (_winConfetti) _winConfetti->Play();
}
