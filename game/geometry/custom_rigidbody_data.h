#pragma once

#include "engine/physics/rigidbody2d.h"

// Body settings an erasable gives every piece cut off it. Drags and the mass multiplier count when
// above 0 and the gravity override when above 0.01; otherwise the body keeps the engine default.
struct CustomRigidbodyData {
  bool notSimulate = false;
  engine::CollisionDetectionMode2D collisionDetectionMode = engine::CollisionDetectionMode2D::Discrete;
  float linearDrag = 0;
  float angularDrag = 0;
  float massMultiplier = 0;
  float OverridenGravity = 0;
};
