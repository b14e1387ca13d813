#include "game/elements/pendulum_rope.h"

#include "engine/core/game_object.h"
#include "engine/physics/distance_joint2d.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/required_ref.h"

void PendulumRope::Awake() {
  ErasableRope::Awake();
  RequireRef(static_cast<bool>(pendulumRigidbody), *this, "pendulumRigidbody");
}

void PendulumRope::Init() {
  ErasableRope::Init();
  if (!pendulumRigidbody) return;
  pendulumRigidbody->AddForce(dir * force, engine::ForceMode2D::Impulse);
  _distanceJoint = pendulumRigidbody->gameObject()->GetComponent<engine::DistanceJoint2D>();
}

void PendulumRope::Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) {
  ErasableRope::Erase(erasingLine, touchPhase, isAttemptBlocked);
  // Once cut the weight stays free, even if the rope itself is restored at finger-up.
  if (!WasInteracted() || !pendulumRigidbody) return;
  pendulumRigidbody->SetBodyType(engine::RigidbodyType2D::Dynamic);
  if (_distanceJoint) _distanceJoint->SetEnabled(false);
}

void PendulumRope::ActivateHint() {
  ErasableRope::ActivateHint();
  if (!pendulumRigidbody) return;
  // Hangs still until a hint link is cut.
  pendulumRigidbody->SetVelocity({});
  pendulumRigidbody->SetBodyType(engine::RigidbodyType2D::Static);
}
