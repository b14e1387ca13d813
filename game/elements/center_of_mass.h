#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

// Moves the centre of mass of the body on its object when it wakes (x and y, body-local).
class CenterOfMass : public engine::Component {
 public:
  std::string TypeName() const override { return "CenterOfMass"; }

  // Editor-set.
  engine::Vec3 localCenterOfMass;

 protected:
  void Awake() override;
};
