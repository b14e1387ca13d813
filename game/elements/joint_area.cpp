/*
 * Reads the contacts of its own collider each frame and hinges the first suitable body to itself.
 * Start gathers the parts and the filter that Update relies on; Update notifies before it looks
 * for a body, so the listeners are still told in the frame that pins one. Pinning ends both jobs.
 */
#include "game/elements/joint_area.h"

#include "engine/core/game_object.h"
#include "engine/physics/hinge_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/required_ref.h"
#include "game/geometry/physical_erasable_mesh.h"

void JointArea::Start() {
  _joint2D = GetComponent<engine::HingeJoint2D>();
  _rigidbody2D = GetComponent<engine::Rigidbody2D>();
  _collider2D = GetComponent<engine::Collider2D>();
  _contactFilter2D = engine::ContactFilter2D::NoFilter();
  // Must follow the NoFilter assignment, which replaces the whole filter and would wipe the mask.
  _contactFilter2D.SetLayerMask(_layerMask);
  // Without these it can neither see what touches it nor pin anything: a level-design fault.
  RequireRef(static_cast<bool>(_joint2D), *this, "_joint2D (a HingeJoint2D on its own object)");
  RequireRef(static_cast<bool>(_collider2D), *this, "_collider2D (a collider on its own object)");
}

void JointArea::Update() {
  if (!physicalErasableMesh || !_collider2D || !_joint2D) return;
  _collider2D->GetContacts(_contactFilter2D, _collider2Ds);

  if (physicalErasableMesh->SolutionCount() >= 2)
    for (const auto& element : notifyWhenMoreThan1Solution)
      if (element) element->Notify();

  for (const auto& contact : _collider2Ds) {
    if (!contact) continue;
    engine::Rigidbody2D* body = contact->attachedRigidbody();
    if (!body || !body->simulated() || body->bodyType() != engine::RigidbodyType2D::Dynamic) continue;
    Pin(*contact, *body);
    SetEnabled(false);
    return;
  }
}

void JointArea::Pin(engine::Collider2D& collider, engine::Rigidbody2D& body) {
  body.SetVelocity({});
  engine::GameObject* target = collider.gameObject();
  // The pivot is our own joint's connected anchor, read as a world point.
  const engine::Vec2 pivot = _joint2D->connectedAnchor();
  // The new hinge takes its anchor in the target's local space: for an unrotated, unscaled target
  // at (3, 1), a pivot at (5, 2) becomes (2, 1).
  const engine::Vec3 local = target->transform().InverseTransformPoint({pivot.x, pivot.y, 0});
  auto* hinge = target->AddComponent<engine::HingeJoint2D>();
  hinge->SetConnectedBody(_rigidbody2D.get());
  hinge->SetAnchor(local.xy());
}
