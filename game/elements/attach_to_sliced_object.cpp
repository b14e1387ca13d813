/*
 * Until it sticks, the body polls its contacts every frame: with no solid one it is dynamic, with
 * one it is stopped and made kinematic, and the first cut piece among them gets a child anchor.
 * From then on the body copies the anchor's pose each frame, so it moves with the piece without
 * being parented to it.
 */
#include "game/elements/attach_to_sliced_object.h"

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/transform.h"
#include "engine/physics/contact_filter2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/required_ref.h"
#include "game/geometry/sliced_object.h"

void AttachToSlicedObject::Awake() {
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  ownCollider = GetComponent<engine::Collider2D>();
  RequireOwn(static_cast<bool>(_rigidbody2D), *this, "a body");
  RequireOwn(static_cast<bool>(ownCollider), *this, "a collider");
}

void AttachToSlicedObject::Update() {
  if (attached_) {
    // The piece may have been destroyed; the body then stays where it was left.
    if (target)
      transform().SetPositionAndRotation(target->transform().position(), target->transform().rotation());
    return;
  }
  TryAttach();
}

void AttachToSlicedObject::TryAttach() {
  if (!_rigidbody2D || !ownCollider) return;
  ownCollider->GetContacts(engine::ContactFilter2D::NoFilter(), _collider2Ds);
  bool touchesSolid = false;
  for (const auto& contact : _collider2Ds)
    if (contact && !contact->isTrigger()) touchesSolid = true;
  // Tested again every frame, so a body frozen against something falls again once that contact is
  // gone.
  if (!touchesSolid) {
    _rigidbody2D->SetBodyType(engine::RigidbodyType2D::Dynamic);
    return;
  }
  _rigidbody2D->SetVelocity(engine::Vec2(0, 0));
  _rigidbody2D->SetBodyType(engine::RigidbodyType2D::Kinematic);
  for (const auto& contact : _collider2Ds) {
    engine::Collider2D* collider = contact.get();
    if (!collider || collider->isTrigger()) continue;
    auto* piece = collider->gameObject()->GetComponent<SlicedObject>();
    // Solid contacts that are not cut pieces freeze the body but do not hold it.
    if (!piece) continue;
    piece->hasAttachment = true;
    engine::GameObject* stick = engine::CreateGameObject("stick");
    // Starting from this body's own pose keeps the offset it had on contact.
    stick->transform().SetPositionAndRotation(transform().position(), transform().rotation());
    stick->SetParent(collider->gameObject(), true);
    target = stick;
    attached_ = true;
    return;
  }
}
