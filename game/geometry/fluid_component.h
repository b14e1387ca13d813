#pragma once

#include <string>

#include "engine/core/component.h"

// A water body of a level. Only its identity is needed so far: the level record gathers it.
class FluidComponent : public engine::Component {
 public:
  std::string TypeName() const override { return "FluidComponent"; }
};
