/*
 * Funnels every show and hide request into StartTransition, which initialises the item if needed,
 * may drop the request, and otherwise hands it to the runner component. Init runs from Awake or
 * from the first request, whichever comes first, so an item can be shown before it awakes.
 */
#include "game/ui/base_ui_item.h"

#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "game/ui/ui_show_hide_transition.h"

void BaseUiItem::Show() { StartTransition(true, {}, false); }
void BaseUiItem::Hide() { StartTransition(false, {}, false); }
void BaseUiItem::Show(Callback callback, bool considerState) {
  StartTransition(true, std::move(callback), considerState);
}
void BaseUiItem::Hide(Callback callback, bool considerState) {
  StartTransition(false, std::move(callback), considerState);
}

void BaseUiItem::Awake() {
  if (!isInit) Init();
}

void BaseUiItem::Init() {
  if (initRunning) return;
  initRunning = true;
  // The item needs a canvas group; one is added when the template forgot it.
  engine::CanvasGroup* group = GetComponent<engine::CanvasGroup>();
  if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
  _canvasGroup = group;
  auto* runner = gameObject()->AddComponent<UIShowHideTransition>();
  _uiShowHideTransition = runner;
  runner->SetShowHideMode(*this);
  // The canvas group is in place by now, so subclass set-up can use it. isInit is still false
  // here; initRunning is what stops a second initialisation.
  OnAwake();
  isInit = true;
  initRunning = false;
}

void BaseUiItem::StartTransition(bool state, Callback callback, bool considerState) {
  if (initRunning) {
    // A request from the item's own set-up would initialise it again, without end.
    engine::Log::Error(TypeName() + " on '" + gameObject()->Path() + "' was asked to " +
                       (state ? "show" : "hide") + " while it was being set up; the request is dropped");
    return;
  }
  if (!isInit) Init();
  if (considerState) {
    // A request dropped here or on the next line also drops its callback, which is then not
    // called.
    if (inTransitionNow) return;
    // Before any transition completes the state is empty, so even a first Hide goes through.
    if (isShownNow.has_value() && *isShownNow == state) return;
  }
  const float duration = state ? showDuration : hideDuration;
  const float wait = state ? delay : 0.0f;
  UIShowHideTransition* runner = _uiShowHideTransition.get();
  if (!runner) {
    engine::Log::Error(TypeName() + " on '" + gameObject()->Path() + "' has lost its transition runner");
    return;
  }
  runner->StartTransition(*this, state, duration, wait, std::move(callback));
}
