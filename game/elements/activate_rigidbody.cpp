/*
 * The base class collects the bodies on waking, then lets the subclass prepare them in OnAwake().
 * The first notification leads, at once or through a delaying coroutine, to the subclass's
 * ActivateAction(), which changes the body type, switches simulation on or starts an endless force
 * loop.
 */
#include "game/elements/activate_rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"

void ActivateRigidbody::Awake() {
  for (auto* body : gameObject()->GetComponentsInChildren<engine::Rigidbody2D>(false))
    rigidbody2Ds.emplace_back(body);
  // Called after the list is filled, because the dynamic variant sets its bodies kinematic in this
  // hook.
  OnAwake();
}

void ActivateRigidbody::Activate() {
  if (activated_) return;
  if (delay > 0) {
    StartCoroutine(ActivateRoutine());
  } else {
    ActivateAction();
  }
  // Set when the delay starts, not when it ends, so a notification during the wait does not start
  // a second coroutine.
  activated_ = true;
}

engine::Routine ActivateRigidbody::ActivateRoutine() {
  co_await engine::WaitForSeconds(delay);
  ActivateAction();
}

void ActivateRigidbodyDynamic::OnAwake() { SetRigidbodyType(engine::RigidbodyType2D::Kinematic); }

void ActivateRigidbodyDynamic::ActivateAction() { SetRigidbodyType(engine::RigidbodyType2D::Dynamic); }

void ActivateRigidbodyDynamic::SetRigidbodyType(engine::RigidbodyType2D type) {
  for (const auto& body : rigidbody2Ds)
    if (body) body->SetBodyType(type);
}

void ActivateRigidbodySimulating::ActivateAction() {
  for (const auto& body : rigidbody2Ds)
    if (body) body->SetSimulated(true);
}

void ActivateRigidbodyMoving::ActivateAction() { StartCoroutine(MovingRoutine()); }

void ActivateRigidbodyMoving::OnTriggerEnter2D(engine::Collider2D* other) {
  // The running loop reads speedVector again at each step, so zeroing it turns the force against
  // the remaining velocity.
  if (stopArea && other == stopArea.get()) speedVector = {};
}

engine::Routine ActivateRigidbodyMoving::MovingRoutine() {
  for (;;) {
    // The force closes the gap to the target speed within one step, scaled down by the mass.
    for (const auto& body : rigidbody2Ds)
      if (body) body->AddForce(speedVector - body->velocity());
    co_await engine::WaitForFixedStep();
  }
}
