#pragma once

#include <string>

#include "engine/core/component.h"

// Plays a physics level's hint. Only its presence is needed so far: it makes a level a physics level.
class PhysicHintController : public engine::Component {
 public:
  std::string TypeName() const override { return "PhysicHintController"; }
};
