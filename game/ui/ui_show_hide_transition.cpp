/*
 * Shows and hides an item either by fading its canvas group, by playing a clip, or by switching it
 * at once. StartTransition marks the item as busy and, after any delay, SetTransition picks the
 * way from the mode and the direction. Each way that runs to its end goes through Complete, which
 * updates the item's flags and calls the callback. Every new start stops the routines before it,
 * so two transitions never write to the same group in turns.
 */
#include "game/ui/ui_show_hide_transition.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/ui/canvas_group.h"
#include "game/ui/base_ui_item.h"

namespace {
// Delays this short are not worth a frame's wait.
constexpr float kMinimumDelay = 0.01f;
}  // namespace

// The mode is a snapshot of which clips are set at the time of the call, so it has to be called
// again if they change. Whether there is an AnimationComponent to play them is not considered
// here.
void UIShowHideTransition::SetShowHideMode(const BaseUiItem& baseUiItem) {
  const bool open = static_cast<bool>(baseUiItem.OpenAnimation);
  const bool close = static_cast<bool>(baseUiItem.CloseAnimation);
  if (open && close) {
    _uiShowHideMode = UIShowHideMode::BothAnimation;
  } else if (open) {
    _uiShowHideMode = UIShowHideMode::OpenAnimation;
  } else if (close) {
    _uiShowHideMode = UIShowHideMode::CloseAnimation;
  } else {
    _uiShowHideMode = UIShowHideMode::general;
  }
}

void UIShowHideTransition::StartTransition(BaseUiItem& baseUiItem, bool state, float duration, float delay,
                                           Callback callback) {
  // Set before the delay, so the item counts as in transition while it is still waiting.
  baseUiItem.inTransitionNow = true;
  if (delay > kMinimumDelay) {
    // The old transition is stopped when the request arrives, not when the delay ends. Without a
    // delay, the Play methods do the stopping.
    StopAllCoroutines();
    StartCoroutine(
        StartWithDelay(engine::Ref<BaseUiItem>(&baseUiItem), state, duration, delay, std::move(callback)));
    return;
  }
  SetTransition(baseUiItem, state, duration, std::move(callback));
}

engine::Routine UIShowHideTransition::StartWithDelay(engine::Ref<BaseUiItem> item, bool state, float duration,
                                                     float delay, Callback callback) {
  co_await engine::WaitForSeconds(delay);
  // The item may have gone during the wait.
  if (!item) co_return;
  // Has to stay the last step, because starting the real transition stops all routines of this
  // component, this one included.
  SetTransition(*item, state, duration, std::move(callback));
}

void UIShowHideTransition::SetTransition(BaseUiItem& item, bool state, float duration, Callback callback) {
  // The direction matters as well as the mode. With OpenAnimation, a show plays the open clip,
  // while a hide finds `closes` false and falls through to the fade.
  const bool opens =
      _uiShowHideMode == UIShowHideMode::OpenAnimation || _uiShowHideMode == UIShowHideMode::BothAnimation;
  const bool closes =
      _uiShowHideMode == UIShowHideMode::CloseAnimation || _uiShowHideMode == UIShowHideMode::BothAnimation;
  if (state && opens) {
    PlayAnimTransition(item, state, item.AnimationComponent, item.OpenAnimation, std::move(callback));
  } else if (!state && closes) {
    PlayAnimTransition(item, state, item.AnimationComponent, item.CloseAnimation, std::move(callback));
  } else {
    PlayGeneralTransition(item, state, duration, std::move(callback));
  }
}

void UIShowHideTransition::PlayGeneralTransition(BaseUiItem& item, bool state, float duration,
                                                 Callback callback) {
  // Needed for the immediate switch too, or a fade still running would overwrite the alpha on the
  // next frame.
  StopAllCoroutines();
  if (duration > 0) {
    StartCoroutine(FadeOut(engine::Ref<BaseUiItem>(&item), state, duration, std::move(callback)));
  } else {
    SetStateImmediately(item, state, callback);
  }
}

void UIShowHideTransition::SetStateImmediately(BaseUiItem& item, bool state, const Callback& callback) {
  if (engine::CanvasGroup* group = item._canvasGroup.get()) {
    group->SetAlpha(state ? 1.0f : 0.0f);
    group->SetInteractable(state);
    group->SetBlocksRaycasts(state);
  }
  Complete(item, state, callback);
}

void UIShowHideTransition::Complete(BaseUiItem& item, bool state, const Callback& callback) {
  // Both flags are settled before the callback runs, so a callback that starts another transition
  // does not have its inTransitionNow cleared afterwards.
  item.isShownNow = state;
  item.inTransitionNow = false;
  if (callback) callback();
}

engine::Routine UIShowHideTransition::FadeOut(engine::Ref<BaseUiItem> item, bool state, float duration,
                                              Callback callback) {
  engine::Ref<engine::CanvasGroup> group = item ? item->_canvasGroup : engine::Ref<engine::CanvasGroup>();
  if (!group) co_return;
  if (state) {
    // While fading in, the group already catches the pointer but does not react until it is fully
    // shown.
    group->SetBlocksRaycasts(true);
    while (group->alpha() < 1) {
      // Starts from the current alpha, so a reversed fade does not jump. With a duration of 0.5 s
      // and an alpha of 0.4, the remaining 0.6 takes about 0.3 s. The duration is above 0 here, as
      // PlayGeneralTransition checks it before starting the fade.
      group->SetAlpha(group->alpha() + engine::Time::deltaTime() / duration);
      co_await engine::NextFrame();
      if (!group) co_return;
    }
    // The last step can overshoot, so the end value is set exactly.
    group->SetAlpha(1);
    group->SetInteractable(true);
  } else {
    group->SetInteractable(false);
    while (group->alpha() > 0) {
      group->SetAlpha(group->alpha() - engine::Time::deltaTime() / duration);
      co_await engine::NextFrame();
      if (!group) co_return;
    }
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
  }
  if (!item) co_return;
  Complete(*item, state, callback);
}

void UIShowHideTransition::PlayAnimTransition(BaseUiItem& item, bool state,
                                              engine::Ref<engine::Animation> animation,
                                              std::shared_ptr<engine::AnimationClip> clip,
                                              Callback callback) {
  StopAllCoroutines();
  StartCoroutine(AnimationTransition(engine::Ref<BaseUiItem>(&item), state, std::move(animation),
                                     std::move(clip), std::move(callback)));
}

engine::Routine UIShowHideTransition::AnimationTransition(engine::Ref<BaseUiItem> item, bool state,
                                                          engine::Ref<engine::Animation> animation,
                                                          std::shared_ptr<engine::AnimationClip> clip,
                                                          Callback callback) {
  engine::Ref<engine::CanvasGroup> group = item ? item->_canvasGroup : engine::Ref<engine::CanvasGroup>();
  if (!group) co_return;
  if (state) {
    group->SetBlocksRaycasts(true);
    // The clip does the showing, so the group is made opaque at once and not faded.
    group->SetAlpha(1);
  } else {
    group->SetInteractable(false);
  }
  if (animation) {
    animation->Play(clip->name());
  } else {
    // Without a component to play it the clip simply does not run; the switch still happens.
    engine::Log::Error("the item on '" + gameObject()->Path() + "' has an " + (state ? "open" : "close") +
                       " clip but no AnimationComponent to play it");
  }
  // With no component to play the clip, the loop is skipped and the end state is set in the same
  // frame.
  while (animation && animation->isPlaying()) {
    co_await engine::NextFrame();
  }
  if (!group) co_return;
  if (state) {
    group->SetInteractable(true);
  } else {
    // Hidden only after the clip has ended, so that the close animation can be seen.
    group->SetAlpha(0);
    group->SetBlocksRaycasts(false);
  }
  if (!item) co_return;
  Complete(*item, state, callback);
}
