#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_filter2d.h"
#include "game/level/puzzle_element.h"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
}  // namespace engine

namespace PolygonCut {
class PhysicalErasableMesh;
}

// Watches a cut mesh: notifies its list every frame while the mesh has fallen into two or more
// polygons, and pins the first dynamic simulated body touching its collider to a new hinge at
// its own joint's pivot, then switches itself off.
class JointArea : public engine::Component {
 public:
  std::string TypeName() const override { return "JointArea"; }

  // Editor-set.
  std::vector<engine::Ref<Ombrel::PuzzleElement>> notifyWhenMoreThan1Solution;
  engine::Ref<PolygonCut::PhysicalErasableMesh> physicalErasableMesh;
  std::uint32_t _layerMask = 0xFFFFFFFFu;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Pin(engine::Collider2D& collider, engine::Rigidbody2D& body);

  engine::Ref<engine::HingeJoint2D> _joint2D;
  engine::Ref<engine::Collider2D> _collider2D;
  engine::ColliderList _collider2Ds;  // reused by every frame's contact query
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  engine::ContactFilter2D _contactFilter2D;
};
