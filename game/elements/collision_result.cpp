#include "game/elements/collision_result.h"

#include "game/elements/required_ref.h"

void CollisionResult::Awake() {
  if (RequireRef(static_cast<bool>(_collisionNotifier), *this, "_collisionNotifier"))
    _collisionNotifier->OnColliderEnter.Subscribe([this](engine::Collider2D*) { OnColliderEnter(); }, this);
  _result = GetComponent<Result>();
}

void CollisionResult::OnColliderEnter() {
  // The result may have been added or replaced since wake-up.
  if (!_result) _result = GetComponent<Result>();
  if (_result) _result->ActivateResult();
}
