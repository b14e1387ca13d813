/*
 * Raises a flag once the stroke's collider turns up in an overlap query of a child block's box.
 * Init has to collect the blocks before Erase can find any, and the flag stays up until
 * ResetAttempt clears it.
 */
#include "game/elements/block_area.h"

#include "engine/core/game_object.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/polygon_collider2d.h"
#include "game/geometry/i_erasing_line.h"

void BlockArea::Init() {
  blocks_.clear();
  for (auto* block : gameObject()->GetComponentsInChildren<BlockItem>(false)) blocks_.emplace_back(block);
}

void BlockArea::Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool /*isAttemptBlocked*/) {
  // Only moves are tested, and once the flag is up the queries stop for the rest of the attempt.
  if (touchPhase != TouchPhase::Moved || wasBlockActivated_) return;
  const engine::Collider2D* stroke = erasingLine.StrokeCollider();
  engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
  if (!stroke || !world) return;
  for (const auto& block : blocks_) {
    if (!block) continue;
    const engine::Bounds box = block->Bound();
    // Every collider in the box is looked at, so scenery overlapping a block cannot hide the stroke.
    world->OverlapBoxAll(box.center.xy(), box.size().xy(), 0, engine::ContactFilter2D::NoFilter(), hits_);
    for (const auto& hit : hits_) {
      if (hit.get() == stroke) {
        wasBlockActivated_ = true;
        return;
      }
    }
  }
}
