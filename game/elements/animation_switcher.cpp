/*
 * For an Animation, brings in the first clip with a fade and queues the others behind it; for an
 * Animator, sets the trigger that matches the level's result. A missing component makes the call
 * do nothing.
 */
#include "game/elements/animation_switcher.h"

#include "engine/anim/animation.h"
#include "engine/anim/animator.h"

void AnimationSwitcher::SwitchAnimation(const AnimationSwitchData& animationSwitchData) {
  engine::Animation* animation = animationSwitchData.Animation.get();
  const auto& clips = animationSwitchData.AnimationClips;
  if (!animation || clips.empty()) return;

  // An empty first entry only skips the fade; the clips after it are still queued.
  if (const auto& first = clips[0]) {
    // With a transitionSpeed of 0.25, a clip of 2 seconds fades in over 0.5 seconds. Zero or less
    // selects the default.
    float speed = animationSwitchData.transitionSpeed > 0 ? animationSwitchData.transitionSpeed
                                                          : kDefaultTransitionSpeed;
    // The fade is a share of the clip's own length, not a time.
    float fadeLength = speed * first->length();
    if (clips.size() == 1 && first->wrapMode() == engine::WrapMode::Once) {
      // A one-shot clip plays over whatever runs on the base layer instead of replacing it.
      if (engine::AnimationState* state = animation->GetState(first->name())) state->SetLayer(1);
      animation->Blend(first->name(), 1.0f, fadeLength);
      return;
    }
    // Reached by a first clip that does not play once, or that has others queued behind it.
    animation->CrossFade(first->name(), fadeLength, engine::PlayMode::StopSameLayer);
  }
  for (size_t i = 1; i < clips.size(); ++i) {
    if (!clips[i]) continue;
    animation->PlayQueued(clips[i]->name(), engine::QueueMode::CompleteOthers,
                          engine::PlayMode::StopSameLayer);
  }
}

void AnimationSwitcher::SwitchAnimation(const AnimatorSwitchData& animatorSwitchData) {
  engine::Animator* animator = animatorSwitchData.Animator.get();
  if (!animator) return;
  // Any result other than OnLevelFailed sets the trigger for a won level.
  animator->SetTrigger(animatorSwitchData.AnimationResult == AnimationResult::OnLevelFailed ? "OnLevelFailed"
                                                                                            : "OnLevelWon");
}
