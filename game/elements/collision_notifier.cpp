/*
 * Reports a hit only when the other collider has a body strictly heavier than the threshold; the
 * contact position follows if someone listens and a contact exists.
 */
#include "game/elements/collision_notifier.h"

#include "engine/physics/collision2d.h"
#include "engine/physics/rigidbody2d.h"

void CollisionNotifier::OnCollisionEnter2D(const engine::Collision2D& collision) {
  if (!collision.collider) return;
  engine::Rigidbody2D* body = collision.collider->attachedRigidbody();
  if (!body || !(body->mass() > massThreshold())) return;
  OnColliderEnter.Raise(collision.collider);
  if (OnContactPosDetected.HasSubscribers() && collision.contactCount() > 0)
    OnContactPosDetected.Raise(collision.GetContact(0).point);
}
