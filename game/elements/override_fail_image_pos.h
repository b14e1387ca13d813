#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"

// Where this level puts the lose picture on the user-interface canvas; zero keeps the default place.
class OverrideFailImagePos : public engine::Component {
 public:
  std::string TypeName() const override { return "OverrideFailImagePos"; }

  engine::Vec2 canvasPos;
};
