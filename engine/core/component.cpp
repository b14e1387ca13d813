/*
 * Switches components on and off and passes coroutine requests to the runtime, with the component
 * as owner.
 */
#include "engine/core/component.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"

namespace engine {

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

bool Component::isActiveAndEnabled() const { return enabled_ && gameObject_ && gameObject_->activeInHierarchy(); }

void Component::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // The new value is already stored, so a component that is not awake yet or sits on an inactive
  // object just remembers it and gets no callback.
  if (!gameObject_ || !awoken_ || !gameObject_->activeInHierarchy() || pendingDestroy_) return;
  if (value && !enabledCalled_) {
    // Set before the call, so an OnEnable that disables its own component still gets the matching
    // OnDisable.
    enabledCalled_ = true;
    OnEnable();
  } else if (!value && enabledCalled_) {
    enabledCalled_ = false;
    OnDisable();
  }
}

RoutineHandle Component::StartCoroutine(Routine routine) {
  return gameObject_->scene()->runtime()->StartRoutine(this, std::move(routine));
}

void Component::StopCoroutine(RoutineHandle handle) { gameObject_->scene()->runtime()->StopRoutine(handle); }

void Component::StopAllCoroutines() { gameObject_->scene()->runtime()->StopRoutinesOf(this); }

}  // namespace engine
