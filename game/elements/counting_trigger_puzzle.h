#pragma once

#include <cstdint>

#include "game/elements/counted_colliders.h"
#include "game/elements/physical_trigger_puzzle.h"

// A trigger zone won when enough of the colliders it counts are inside; each kind of zone says
// which colliders count.
class CountingTriggerPuzzle : public PhysicalTriggerPuzzle {
 public:
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void OnTriggerExitDestroyed2D(std::uint64_t colliderId) override;

  int RigidbodiesInArea() const { return rigidbodiesInArea; }

  // Editor-set; 1 or less means one.
  int rigidbodiesNumToWin = 0;

 protected:
  void OnAwake() override {}
  bool CheckWinState(TouchPhase, bool) override { return rigidbodiesInArea >= RigidbodiesNumToWin(); }

  // Whether a collider entering the zone is counted.
  virtual bool Counts(const engine::Collider2D& collider) const = 0;

 private:
  int RigidbodiesNumToWin() const { return rigidbodiesNumToWin > 1 ? rigidbodiesNumToWin : 1; }

  int rigidbodiesInArea = 0;
  CountedColliders counted;
};
