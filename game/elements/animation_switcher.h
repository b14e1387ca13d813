#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/assets/field_record.h"
#include "engine/core/ref.h"

namespace engine {
class Animation;
class AnimationClip;
class Animator;
}  // namespace engine

enum class AnimationResult : std::int32_t { OnLevelWon = 0, OnLevelFailed = 1 };

// One clip-animation switch of a result: clip 0 fades in, the later clips queue behind it.
struct AnimationSwitchData : engine::FieldRecord {
  // Fade length as a share of clip 0's length; 0 or less means 0.3.
  float transitionSpeed = 0;
  engine::Ref<engine::Animation> Animation;
  std::vector<std::shared_ptr<engine::AnimationClip>> AnimationClips;
};

// One animator trigger fired by a result.
struct AnimatorSwitchData : engine::FieldRecord {
  engine::Ref<engine::Animator> Animator;
  ::AnimationResult AnimationResult = ::AnimationResult::OnLevelWon;
};

struct AnimationSwitcher {
  static constexpr float kDefaultTransitionSpeed = 0.3f;

  static void SwitchAnimation(const AnimationSwitchData& animationSwitchData);
  static void SwitchAnimation(const AnimatorSwitchData& animatorSwitchData);
};
