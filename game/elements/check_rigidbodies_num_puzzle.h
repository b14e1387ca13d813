#pragma once

#include <string>

#include "game/elements/counting_trigger_puzzle.h"

// Won when enough "Puzzle" colliders of bodies heavier than the threshold are inside the zone.
class CheckRigidbodiesNumPuzzle : public CountingTriggerPuzzle {
 public:
  std::string TypeName() const override { return "CheckRigidbodiesNumPuzzle"; }

 protected:
  bool Counts(const engine::Collider2D& collider) const override;
};
