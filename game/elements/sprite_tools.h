#pragma once

#include <functional>

#include "engine/core/math.h"
#include "engine/core/routine.h"

class SpriteTools {
 public:
  static constexpr float kBlinkStep = 0.03f;

  // The hint blink: reports white with an alpha running between 1 and 0 by 0.03 a frame, forever
  // (68 frames a cycle). Start it on the component whose life it should share.
  static engine::Routine HintAnimationAlphaRoutine(std::function<void(engine::Color)> callback);
};
