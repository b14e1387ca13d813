#pragma once

#include <string>

#include "engine/physics/joint2d.h"

namespace engine {

// Lets two bodies turn about a shared point. Fits its connected anchor to the current pose by
// default.
class HingeJoint2D : public AnchoredJoint2D {
 public:
  HingeJoint2D() : AnchoredJoint2D(true) {}
  std::string TypeName() const override { return "HingeJoint2D"; }

  // Turn limits in degrees, relative to the angle between the bodies when the joint is made.
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool value);
  float lowerAngle() const { return lower_; }
  float upperAngle() const { return upper_; }
  void SetLimits(float lowerDegrees, float upperDegrees);

 protected:
  b2Joint* Build(b2World& world, b2Body* a, b2Body* b) override;

 private:
  bool useLimits_ = false;
  float lower_ = 0;
  float upper_ = 359;
};

}  // namespace engine
