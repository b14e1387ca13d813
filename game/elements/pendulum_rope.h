#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/elements/erasable_rope.h"

namespace engine {
class DistanceJoint2D;
class Rigidbody2D;
}  // namespace engine

// A rope holding a swinging weight on a distance joint: pushed at level start, set free by the
// first cut.
class PendulumRope : public ErasableRope {
 public:
  std::string TypeName() const override { return "PendulumRope"; }

  void Init() override;
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ActivateHint() override;

  // Editor-set.
  engine::Vec2 dir;
  float force = 0;
  engine::Ref<engine::Rigidbody2D> pendulumRigidbody;

 protected:
  void Awake() override;

 private:
  engine::Ref<engine::DistanceJoint2D> _distanceJoint;
};
