#pragma once

#include <string>
#include <vector>

#include "game/elements/animation_switcher.h"
#include "game/elements/switching_result.h"

// Switches objects off and on and plays its animator triggers, after an optional delay, at most once in
// the life of its object.
class ClassicResult : public SwitchingResult {
 public:
  std::string TypeName() const override { return "ClassicResult"; }

  std::vector<AnimatorSwitchData> _animatorSwitchData;

 protected:
  void PlaySwitches() override {
    for (const auto& data : _animatorSwitchData) AnimationSwitcher::SwitchAnimation(data);
  }
};
