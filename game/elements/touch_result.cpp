/*
 * Answers each contact point from the collision sensor by moving the marker there and then
 * activating the result on its own object, with every reference tested before use.
 */
#include "game/elements/touch_result.h"

#include "engine/core/transform.h"
#include "game/elements/required_ref.h"

void TouchResult::Awake() {
  RequireRef(static_cast<bool>(_collisionNotifier), *this, "_collisionNotifier");
  RequireRef(static_cast<bool>(setCollisionPosTransform), *this, "setCollisionPosTransform");
}

void TouchResult::Start() {
  // Fetched before subscribing, so the first reported contact already finds the result.
  _result = GetComponent<Result>();
  if (_collisionNotifier)
    _collisionNotifier->OnContactPosDetected.Subscribe([this](engine::Vec2 p) { OnContactPosDetected(p); },
                                                       this);
}

void TouchResult::OnContactPosDetected(engine::Vec2 point) {
  if (setCollisionPosTransform)
    setCollisionPosTransform->transform().SetPosition(engine::Vec3(point.x, point.y, 0));
  if (_result) _result->ActivateResult();
}
