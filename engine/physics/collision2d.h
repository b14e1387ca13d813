#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;
class GameObject;
class Rigidbody2D;

struct ContactPoint2D {
  Vec2 point;   // world position
  Vec2 normal;  // points from the other collider towards the receiving one
};

// A collision as one side sees it. The pointers are valid during the call that receives it.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other side
  Collider2D* otherCollider = nullptr;  // the receiving side
  Rigidbody2D* rigidbody = nullptr;     // the other side's body, if any
  Rigidbody2D* otherRigidbody = nullptr;
  Vec2 relativeVelocity;  // other side's velocity minus the receiving side's, at the first contact
  std::vector<ContactPoint2D> contacts;  // empty for an exit

  int contactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint2D& GetContact(int index) const { return contacts.at(static_cast<size_t>(index)); }
  GameObject* gameObject() const;
};

}  // namespace engine
