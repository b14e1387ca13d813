#pragma once

#include "engine/core/component.h"

namespace Ombrel {

// Anything that can stand in a level designer's notify list.
class PuzzleElement : public engine::Component {
 public:
  virtual void Notify() = 0;
};

}  // namespace Ombrel
