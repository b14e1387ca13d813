#include "game/elements/default_result.h"

void DefaultResult::ActivateResult() {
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

engine::Routine DefaultResult::ActivateWithDelay() {
  co_await engine::WaitForSeconds(delay);
  ActivateAction();
}

void DefaultResult::ActivateAction() {
  SwitchObjects(_objectsToDisable, _objectsToEnable);
  for (const auto& data : _animationSwitchData) AnimationSwitcher::SwitchAnimation(data);
}
