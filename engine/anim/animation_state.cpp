/*
 * Setters and derived values for a clip state; non-finite input is ignored, leaving the previous
 * value.
 */
#include "engine/anim/animation_state.h"

#include <cmath>

namespace engine {

void AnimationState::SetEnabled(bool value) {
  if (value == enabled_) return;
  enabled_ = value;
  // Disabling rewinds and drops any fade, but weight and speed survive for the next start.
  if (!value) {
    time_ = 0;
    fading_ = false;
  }
}

void AnimationState::SetWeight(float value) {
  if (!std::isfinite(value)) return;
  weight_ = value;
  fading_ = false;
}

void AnimationState::SetTime(float seconds) {
  if (std::isfinite(seconds)) time_ = seconds;
}

float AnimationState::normalizedTime() const {
  float len = length();
  return len > 0 ? time_ / len : 0.0f;
}

void AnimationState::SetNormalizedTime(float value) {
  if (std::isfinite(value)) time_ = value * length();
}

void AnimationState::SetSpeed(float value) {
  if (std::isfinite(value)) speed_ = value;
}

WrapMode AnimationState::wrapMode() const {
  // Setting Default on the state counts as no override, so the clip's own mode applies.
  if (hasWrapMode_ && wrapMode_ != WrapMode::Default) return wrapMode_;
  return clip_ ? clip_->wrapMode() : WrapMode::Default;
}

}  // namespace engine
