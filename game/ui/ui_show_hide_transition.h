/*
 * Declares the component that carries out an item's show and hide transitions. The owner sets the
 * mode from the item's clips and then calls StartTransition, which leads to a fade, a clip or an
 * immediate switch. The result is written back to the item, while this class itself keeps only the
 * mode.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/ui/ui_show_hide_mode.h"

class BaseUiItem;

// Runs one item's transitions. Each request stops the routine in progress, which then never
// completes. Kept apart from the item so stopping it leaves the item's own routines alone.
class UIShowHideTransition : public engine::Component {
 public:
  using Callback = std::function<void()>;

  std::string TypeName() const override { return "UIShowHideTransition"; }

  // Until this is called the mode is general, which uses no clips.
  void SetShowHideMode(const BaseUiItem& baseUiItem);
  UIShowHideMode mode() const { return _uiShowHideMode; }

  // `state` is true to show and false to hide. `duration` is used by the fade only, since a clip
  // runs for its own length.
  void StartTransition(BaseUiItem& baseUiItem, bool state, float duration, float delay, Callback callback);

 private:
  friend void RegisterUiComponents();

  void SetTransition(BaseUiItem& item, bool state, float duration, Callback callback);
  void PlayGeneralTransition(BaseUiItem& item, bool state, float duration, Callback callback);
  void PlayAnimTransition(BaseUiItem& item, bool state, engine::Ref<engine::Animation> animation,
                          std::shared_ptr<engine::AnimationClip> clip, Callback callback);
  static void SetStateImmediately(BaseUiItem& item, bool state, const Callback& callback);
  static void Complete(BaseUiItem& item, bool state, const Callback& callback);

  // The routines outlive the call that starts them, so they take a Ref they can test after each
  // wait, and their own copy of the callback.
  engine::Routine StartWithDelay(engine::Ref<BaseUiItem> item, bool state, float duration, float delay,
                                 Callback callback);
  engine::Routine FadeOut(engine::Ref<BaseUiItem> item, bool state, float duration, Callback callback);
  engine::Routine AnimationTransition(engine::Ref<BaseUiItem> item, bool state,
                                      engine::Ref<engine::Animation> animation,
                                      std::shared_ptr<engine::AnimationClip> clip, Callback callback);

  UIShowHideMode _uiShowHideMode = UIShowHideMode::general;
};
