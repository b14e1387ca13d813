#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/elements/result.h"

// A result that switches objects off and on and plays its animation switches, after an optional
// delay, at most once in the life of its object. Subclasses say which switches they play.
class SwitchingResult : public Result {
 public:
  void ActivateResult() override;
  // Set once the result has been triggered, before a delay has passed; never cleared.
  bool activated() const { return activated_; }

  // Editor-set. A delay of 0 or less plays at once.
  float delay = 0;
  std::vector<engine::Ref<engine::GameObject>> _objectsToDisable;
  std::vector<engine::Ref<engine::GameObject>> _objectsToEnable;

 protected:
  virtual void PlaySwitches() = 0;

 private:
  void ActivateAction();
  engine::Routine ActivateWithDelay();
  bool activated_ = false;
};
