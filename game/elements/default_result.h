#pragma once

#include <string>
#include <vector>

#include "game/elements/animation_switcher.h"
#include "game/elements/switching_result.h"

// Switches objects off and on and plays its clip-animation switches, after an optional delay, at most once in
// the life of its object.
class DefaultResult : public SwitchingResult {
 public:
  std::string TypeName() const override { return "DefaultResult"; }

  std::vector<AnimationSwitchData> _animationSwitchData;

 protected:
  void PlaySwitches() override {
    for (const auto& data : _animationSwitchData) AnimationSwitcher::SwitchAnimation(data);
  }
};
