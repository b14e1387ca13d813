#pragma once

#include <string>

#include "engine/core/component.h"

// A level's physics settings. Only its identity is needed so far: the level record gathers it.
class PhysicsOverrides : public engine::Component {
 public:
  std::string TypeName() const override { return "PhysicsOverrides"; }
};
