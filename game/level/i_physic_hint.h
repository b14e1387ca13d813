#pragma once

#include "engine/core/event.h"

// An element that a physics-level hint can complete; the hint playback waits for all of them.
class IPhysicHint {
 public:
  virtual ~IPhysicHint() = default;

  virtual bool IsWonWithHint() const = 0;
  // Raised when the element becomes won with the hint.
  virtual engine::Event<>& WonWithHint() = 0;
};
