/*
 * Queries the zone afresh on every win check instead of tracking entries and exits, and succeeds
 * when the same query finds both tags. OnAwake has to run first, since it prepares the filter and
 * the zone's collider.
 */
#include "game/elements/check_static_puzzle_plus_puzzle.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/elements/required_ref.h"
#include "game/level/custom_tags.h"

void CheckStaticPuzzlePlusPuzzle::OnAwake() {
  _contactFilter2D = engine::ContactFilter2D{};
  _contactFilter2D.useTriggers = false;
  _contactFilter2D.SetLayerMask(LayerMasksToCheck);
  triggerArea = GetComponent<engine::Collider2D>();
  RequireOwn(static_cast<bool>(triggerArea), *this, "a collider");
}

bool CheckStaticPuzzlePlusPuzzle::CheckWinState(TouchPhase, bool) {
  // Cleared before the early return, so the accessor never shows colliders of an earlier test.
  collidersInArea_.clear();
  if (!triggerArea) return false;
  triggerArea->OverlapCollider(_contactFilter2D, collidersInArea_);
  bool puzzle = false;
  bool staticPuzzle = false;
  for (const auto& ref : collidersInArea_) {
    const engine::Collider2D* collider = ref.get();
    if (!collider) continue;
    // Unlike the counting zones, a body exactly at the threshold passes here.
    const engine::Rigidbody2D* body = collider->attachedRigidbody();
    // Only a body that is too light is skipped; a collider without a body passes.
    if (body && body->mass() < massThreshold()) continue;
    const engine::GameObject* object = collider->gameObject();
    if (object->CompareTag(CustomTags::PuzzleTag)) {
      puzzle = true;
    } else if (object->CompareTag(CustomTags::StaticPuzzleTag)) {
      staticPuzzle = true;
    }
  }
  return puzzle && staticPuzzle;
}
