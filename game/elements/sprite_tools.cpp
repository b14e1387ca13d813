/*
 * Drives a repeating fade through a callback, once per frame.
 */
#include "game/elements/sprite_tools.h"

engine::Routine SpriteTools::HintAnimationAlphaRoutine(std::function<void(engine::Color)> callback) {
  float alpha = 1;
  int direction = 1;
  while (true) {
    // Alpha starts at 1, so the first pass flips direction to -1 and reports 0.97.
    if (alpha > 0.99f || alpha < 0.01f) direction = -direction;
    alpha = alpha + static_cast<float>(direction) * kBlinkStep;
    if (callback) callback(engine::Color(1, 1, 1, alpha));
    co_await engine::NextFrame();
  }
}
