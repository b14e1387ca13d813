#pragma once

#include <cstdint>
#include <string>

#include "game/elements/counted_colliders.h"
#include "game/elements/physical_trigger_puzzle.h"

// Won when enough "Puzzle" colliders of bodies heavier than the threshold are inside the zone.
class CheckRigidbodiesNumPuzzle : public PhysicalTriggerPuzzle {
 public:
  std::string TypeName() const override { return "CheckRigidbodiesNumPuzzle"; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnTriggerExitDestroyed2D(std::uint64_t colliderId) override;

  int RigidbodiesInArea() const { return rigidbodiesInArea; }

  // Editor-set; 1 or less means one.
  int rigidbodiesNumToWin = 0;

 protected:
  void OnAwake() override {}
  bool CheckWinState(TouchPhase, bool) override { return rigidbodiesInArea >= RigidbodiesNumToWin(); }

 private:
  bool Counts(const engine::Collider2D& collider) const;
  int RigidbodiesNumToWin() const { return rigidbodiesNumToWin > 1 ? rigidbodiesNumToWin : 1; }

  int rigidbodiesInArea = 0;
  CountedColliders counted;
};
