/*
 * Sends a hint request on a click and follows level and hint events to appear, hide and reset its
 * look. The loading look lasts until the service answers or the reset between levels. Without
 * Construct before OnAwake only the base click behaviour remains.
 */
#include "game/ui/hint_button.h"

#include "engine/core/log.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/hint_service.h"

void HintButton::Construct(HintService& hintService, Infrastructure::LevelService& levelService,
                           Infrastructure::ProgressService& progressService) {
  _hintService = &hintService;
  _levelService = &levelService;
  _progressService = &progressService;
}

void HintButton::OnAwake() {
  BaseButton::OnAwake();
  if (!_hintService || !_levelService || !_progressService) {
    engine::Log::Error("HintButton on '" + gameObject()->Path() + "' was made without its services");
    return;
  }
  OnClicked.Subscribe([this] { OnHintClicked(); }, this);
  _levelService->OnLevelStarted.Subscribe([this] { OnLevelStarted(); }, this);
  _levelService->OnLevelFailed.Subscribe([this] { Hide(); }, this);
  _levelService->OnLevelWon.Subscribe([this] { Hide(); }, this);
  // A rewarded request stopped between levels ends without an answer, so this reset is what ends
  // the loading look then.
  _levelService->OnResetDataBetweenLevels.Subscribe([this] { SetDefaultState(); }, this);
  _hintService->OnHintActivated.Subscribe([this] { Hide(); }, this);
}

void HintButton::OnLevelStarted() {
  // Shown level 2 fails this test and level 3 passes. Failing it does not hide the button, only
  // leaves it as it is.
  if (_progressService->LevelShowNumber() > LastLevelWithoutHint && !_hintService->IsHintActive()) Show();
}

void HintButton::OnHintClicked() {
  if (isLoadingState) return;
  // Set before the request, so an answer given during the call still leaves the default look.
  SetLoadingState();
  // The service may answer after this button is gone.
  engine::Ref<HintButton> self(this);
  _hintService->RequestHint([self](bool result) {
    if (self) self->RequestHintResult(result);
  });
}

void HintButton::SetLoadingState() {
  SetObjectsActive(defaultObjects, false);
  SetObjectsActive(loadingObjects, true);
  isLoadingState = true;
}

// Granted or refused, the look resets; hiding is left to OnHintActivated.
void HintButton::RequestHintResult(bool) { SetDefaultState(); }

void HintButton::SetDefaultState() {
  SetObjectsActive(defaultObjects, true);
  SetObjectsActive(loadingObjects, false);
  isLoadingState = false;
}
