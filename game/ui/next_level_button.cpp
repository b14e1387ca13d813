/*
 * Drives a button that appears on a win, asks the level service for the next level and then blocks
 * input to itself. The block ends after FreezeSeconds, or earlier when a reset or a level start
 * calls DisableFreeze.
 */
#include "game/ui/next_level_button.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/level/level_service.h"

void NextLevelButton::Construct(Infrastructure::LevelService& levelService) {
  this->levelService = &levelService;
}

void NextLevelButton::OnAwake() {
  BaseButton::OnAwake();
  if (!levelService) {
    engine::Log::Error("NextLevelButton on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  levelService->OnLevelWon.Subscribe([this] { Show(); }, this);
  OnClicked.Subscribe([this] { OnNextLevelClicked(); }, this);
  levelService->OnResetDataBetweenLevels.Subscribe([this] { Hide(); }, this);
  levelService->OnLevelStarted.Subscribe([this] { DisableFreeze(); }, this);
  levelService->OnResetDataBetweenLevels.Subscribe([this] { DisableFreeze(); }, this);
}

void NextLevelButton::OnNextLevelClicked() {
  levelService->NextLevelCalled();
  FreezeButton();
}

void NextLevelButton::FreezeButton() { freezeRoutine = StartCoroutine(FreezeToAvoidMultiClicks()); }

engine::Routine NextLevelButton::FreezeToAvoidMultiClicks() {
  if (_canvasGroup) _canvasGroup->SetInteractable(false);
  co_await engine::WaitForSeconds(FreezeSeconds);
  if (_canvasGroup) _canvasGroup->SetInteractable(true);
}

// Stops the pending wait as well as restoring input; a leftover wait could otherwise unlock the
// button in the middle of a later freeze.
void NextLevelButton::DisableFreeze() {
  if (freezeRoutine) StopCoroutine(freezeRoutine);
  if (_canvasGroup) _canvasGroup->SetInteractable(true);
}
