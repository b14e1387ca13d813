#pragma once

#include <string>
#include <vector>

#include "engine/core/routine.h"
#include "game/elements/animation_switcher.h"
#include "game/elements/result.h"

// Switches objects off and on and plays its animator triggers, after an optional delay, at most once in
// the life of its object.
class ClassicResult : public Result {
 public:
  std::string TypeName() const override { return "ClassicResult"; }

  void ActivateResult() override;
  // Set once the result has been triggered, before a delay has passed; never cleared.
  bool activated() const { return activated_; }

  // Editor-set. A delay of 0 or less plays at once.
  float delay = 0;
  std::vector<engine::Ref<engine::GameObject>> _objectsToDisable;
  std::vector<engine::Ref<engine::GameObject>> _objectsToEnable;
  std::vector<AnimatorSwitchData> _animatorSwitchData;

 private:
  void ActivateAction();
  engine::Routine ActivateWithDelay();

  bool activated_ = false;
};
