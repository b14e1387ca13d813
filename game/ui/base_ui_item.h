#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/anim/animation.h"
#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"

class UIShowHideTransition;

// Every window and button: an item on a canvas group that shows and hides itself through a
// transition (a fade, an open or close clip, or an immediate switch) run by its own runner.
class BaseUiItem : public engine::Component {
 public:
  using Callback = std::function<void()>;

  // Set by the template only; an item without clips fades or switches.
  engine::Ref<engine::Animation> AnimationComponent;
  std::shared_ptr<engine::AnimationClip> OpenAnimation;
  std::shared_ptr<engine::AnimationClip> CloseAnimation;

  // Found at initialisation; subclasses may flip its switches directly.
  engine::Ref<engine::CanvasGroup> _canvasGroup;
  // Empty until the first transition completes, then the state it left.
  std::optional<bool> isShownNow;
  // From the start of a request until some transition completes.
  bool inTransitionNow = false;

  // Every request restarts the transition, whatever state the item is in.
  void Show();
  void Hide();
  // With considerState the request is dropped while a transition runs or when the item is
  // already in the requested state.
  void Show(Callback callback, bool considerState);
  void Hide(Callback callback, bool considerState);

 protected:
  // Initialises the item unless a request already did.
  void Awake() override;
  // The subclass's own set-up, run once during initialisation. It must not show or hide the item.
  virtual void OnAwake() = 0;

  float showDuration = 0;  // 0 to 5 s
  float hideDuration = 0;  // 0 to 1 s; also how long a self-destroying item lingers
  float delay = 0;         // 0 to 10 s before a show; hides never wait

 private:
  friend void RegisterUiComponents();

  void Init();
  void StartTransition(bool state, Callback callback, bool considerState);

  engine::Ref<UIShowHideTransition> _uiShowHideTransition;
  bool isInit = false;
  bool initRunning = false;
};
