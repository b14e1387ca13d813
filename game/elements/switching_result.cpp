#include "game/elements/switching_result.h"

void SwitchingResult::ActivateResult() {
  if (activated_) return;
  // Set on the trigger, so a second notification during the wait is ignored as well.
  activated_ = true;
  if (delay > 0) {
    // The wait belongs to this object: switched off or destroyed first, the result is lost.
    if (gameObject()->activeInHierarchy()) StartCoroutine(ActivateWithDelay());
    return;
  }
  ActivateAction();
}

engine::Routine SwitchingResult::ActivateWithDelay() {
  co_await engine::WaitForSeconds(delay);
  ActivateAction();
}

void SwitchingResult::ActivateAction() {
  SwitchObjects(_objectsToDisable, _objectsToEnable);
  PlaySwitches();
}
