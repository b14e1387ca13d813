#include "game/elements/rigidbody_with_vector.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

void RigidbodyWithVector::Start() {
  rigidbody2D = GetComponent<engine::Rigidbody2D>();
  if (rigidbody2D && !needNotify) rigidbody2D->AddForce(vector);
}

void RigidbodyWithVector::Notify() {
  // Before the first frame the body is not known yet: no push.
  if (rigidbody2D && needNotify) rigidbody2D->AddForce(vector);
}
