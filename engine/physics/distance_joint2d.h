#pragma once

#include <string>

#include "engine/physics/joint2d.h"

namespace engine {

// Keeps the two anchors at a set distance, or (maxDistanceOnly) at most that far apart.
class DistanceJoint2D : public AnchoredJoint2D {
 public:
  DistanceJoint2D() : AnchoredJoint2D(false) {}
  std::string TypeName() const override { return "DistanceJoint2D"; }

  // Taken from the current pose whenever the joint is made while automatic.
  float distance() const;
  void SetDistance(float value);
  bool autoConfigureDistance() const { return autoDistance_; }
  void SetAutoConfigureDistance(bool value);
  bool maxDistanceOnly() const { return maxOnly_; }
  void SetMaxDistanceOnly(bool value);

 protected:
  b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;

 private:
  mutable float distance_ = 1;
  bool autoDistance_ = true;
  bool maxOnly_ = false;
};

}  // namespace engine
