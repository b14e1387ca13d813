#include "game/elements/classic_result.h"

void ClassicResult::ActivateResult() {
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

engine::Routine ClassicResult::ActivateWithDelay() {
  co_await engine::WaitForSeconds(delay);
  ActivateAction();
}

void ClassicResult::ActivateAction() {
  SwitchObjects(_objectsToDisable, _objectsToEnable);
  for (const auto& data : _animatorSwitchData) AnimationSwitcher::SwitchAnimation(data);
}
