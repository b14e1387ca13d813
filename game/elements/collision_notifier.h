#pragma once

#include <algorithm>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/math.h"

namespace engine {
class Collider2D;
}

// A collision sensor: reports bodies heavier than its threshold that hit its object.
class CollisionNotifier : public engine::Component {
 public:
  static constexpr float kMassFloor = 0.0001f;

  std::string TypeName() const override { return "CollisionNotifier"; }

  void OnCollisionEnter2D(const engine::Collision2D& collision) override;

  // Editor-set.
  float _overridenMassThreshold = 0;

  // The other collider; valid during the call.
  engine::Event<engine::Collider2D*> OnColliderEnter;
  // World position of the collision's first contact point.
  engine::Event<engine::Vec2> OnContactPosDetected;

 private:
  float massThreshold() const { return std::max(_overridenMassThreshold, kMassFloor); }
};
