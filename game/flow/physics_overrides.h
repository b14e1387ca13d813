#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/flow/layers_override.h"

// A physics level's own physics settings, set by the level designer. An untouched field is 0 or
// empty and leaves the default in force.
class PhysicsOverrides : public engine::Component {
 public:
  std::string TypeName() const override { return "PhysicsOverrides"; }

  // 1 to 3; applied only above 0.5.
  float GeneralPhysicSpeed = 0;
  // Degrees per step; applied only above 0.
  float maxRotationSpeed = 0;
  // Units per step; applied only above 0.
  float maxTranslationSpeed = 0;
  // Applied in list order, so a later entry for the same pair wins.
  std::vector<Infrastructure::LayersOverride> LayersOverrides;
};
