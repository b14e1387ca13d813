#pragma once

#include <string>

#include "game/level/puzzle_element.h"

// Switches the simulation of every active body in its whole hierarchy (from the topmost ancestor
// down) on or off, found anew on each notification.
class SetAllRigidbodiesSimulatingInRoot : public Ombrel::PuzzleElement {
 public:
  std::string TypeName() const override { return "SetAllRigidbodiesSimulatingInRoot"; }

  void Notify() override;

  // Editor-set.
  bool state = false;
};
