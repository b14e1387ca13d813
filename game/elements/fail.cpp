/*
 * Turns colliders, polled or reported by a sensor, into a lasting failed flag. Awake picks one
 * source; either way the colliders reach CheckLosingState, which sets losingState_, and CheckFail
 * acts on it in each physics step, directly or through a timed wait. The result is played only
 * when ActivateFailResult is called.
 */
#include "game/elements/fail.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/required_ref.h"
#include "game/level/custom_tags.h"

void Fail::Awake() {
  _contactFilter2D = engine::ContactFilter2D{};
  _result = GetComponent<Result>();
  if (_collisionNotifier) {
    _failCheckMode = FailCheckMode::notifier;
    _collisionNotifier->OnColliderEnter.Subscribe([this](engine::Collider2D* c) { CheckByNotifier(c); },
                                                  this);
    updateAction = nullptr;
    return;
  }
  ownTriggerArea = GetComponent<engine::Collider2D>();
  _failCheckMode = FailCheckMode::ownTriggerArea;
  // Without a zone to poll, this fail can never happen; say so rather than stay silently inert.
  if (RequireOwn(static_cast<bool>(ownTriggerArea), *this, "a collider"))
    updateAction = [this] { CheckByOwnTrigger(); };
}

void Fail::FixedUpdate() {
  // Polling comes first, so CheckFail judges this step's contacts and not those of the step
  // before.
  if (updateAction) updateAction();
  CheckFail();
}

void Fail::CheckByOwnTrigger() {
  if (!ownTriggerArea) {
    _collider2Ds.clear();
  } else {
    ownTriggerArea->OverlapCollider(_contactFilter2D, _collider2Ds);
  }
  CheckLosingState(_collider2Ds);
}

void Fail::CheckByNotifier(engine::Collider2D* collider) {
  _collider2Ds.clear();
  if (collider) _collider2Ds.emplace_back(collider);
  CheckLosingState(_collider2Ds);
}

// The mass must be strictly greater: with a threshold of 2, a mass of 2 is ignored and 2.5 counts.
// A collider without a body never counts.
bool Fail::Qualifies(const engine::Collider2D& collider) const {
  const engine::Rigidbody2D* body = collider.attachedRigidbody();
  if (!body || !(body->mass() > _overridenMassThreshold)) return false;
  if (!checkPuzzleTagOnly && !checkFailTagOnly) return true;
  const engine::GameObject* object = collider.gameObject();
  return (checkPuzzleTagOnly && object->CompareTag(CustomTags::PuzzleTag)) ||
         (checkFailTagOnly && object->CompareTag(CustomTags::FailPuzzleTag));
}

void Fail::CheckLosingState(const engine::ColliderList& colliders) {
  // Cleared before the early return, so an empty list ends the losing state.
  losingState_ = false;
  if (!failAvailable_ || isFailed_ || colliders.empty()) return;
  for (const auto& collider : colliders)
    if (collider && Qualifies(*collider)) losingState_ = true;
}

void Fail::CheckFail() {
  if (!losingState_) return;
  if (_holdTimeForLosing > 0) {
    if (!IsHoldingLosingState) StartCoroutine(HoldingBeforeLoss());
    return;
  }
  if (failAvailable_ && !isFailed_) isFailed_ = true;
}

// The flag keeps FixedUpdate from starting another wait in each step. With a hold of 2 seconds, a
// polled body that leaves at 0.5 and is back at 1.9 still fails the level.
engine::Routine Fail::HoldingBeforeLoss() {
  IsHoldingLosingState = true;
  co_await engine::WaitForSeconds(_holdTimeForLosing);
  // Only the latest check counts, not whether the state lasted through the wait.
  if (losingState_) {
    OnFailed();
  } else {
    IsHoldingLosingState = false;
  }
}

void Fail::OnFailed() {
  if (failAvailable_ && !isFailed_) isFailed_ = true;
}

void Fail::ActivateFailResult() {
  if (_result) _result->ActivateResult();
}
