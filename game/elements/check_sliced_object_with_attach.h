#pragma once

#include <string>

#include "game/elements/counting_trigger_puzzle.h"

// Won when enough cut pieces that carry an attachment are inside the zone.
class CheckSlicedObjectWithAttach : public CountingTriggerPuzzle {
 public:
  std::string TypeName() const override { return "CheckSlicedObjectWithAttach"; }

 protected:
  bool Counts(const engine::Collider2D& collider) const override;
};
