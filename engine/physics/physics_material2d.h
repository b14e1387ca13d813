#pragma once

namespace engine {

// Surface of a collider. Shared between colliders by pointer; values are read when the collider
// enters the simulation or is given the material.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;
};

}  // namespace engine
