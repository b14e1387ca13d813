#pragma once

#include <cstdint>
#include <string>

#include "engine/physics/collider2d.h"
#include "engine/physics/contact_filter2d.h"
#include "game/elements/physical_trigger_puzzle.h"

// Won when a "Puzzle" collider and a "StaticPuzzle" collider on the checked layers overlap the zone.
class CheckStaticPuzzlePlusPuzzle : public PhysicalTriggerPuzzle {
 public:
  std::string TypeName() const override { return "CheckStaticPuzzlePlusPuzzle"; }

  // Editor-set: the layers whose colliders are looked at.
  std::uint32_t LayerMasksToCheck = 0;

  // Refilled by every test.
  const engine::ColliderList& collidersInArea() const { return collidersInArea_; }

 protected:
  void OnAwake() override;
  bool CheckWinState(TouchPhase touchPhase, bool attemptBlocked) override;

 private:
  engine::Ref<engine::Collider2D> triggerArea;
  engine::ColliderList collidersInArea_;
  engine::ContactFilter2D _contactFilter2D;
};
