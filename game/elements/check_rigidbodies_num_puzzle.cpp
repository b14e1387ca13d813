/*
 * Accepts a collider only with the puzzle tag and an attached body strictly heavier than the
 * threshold; one without a body never counts.
 */
#include "game/elements/check_rigidbodies_num_puzzle.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/custom_tags.h"

bool CheckRigidbodiesNumPuzzle::Counts(const engine::Collider2D& collider) const {
  if (!collider.gameObject()->CompareTag(CustomTags::PuzzleTag)) return false;
  const engine::Rigidbody2D* body = collider.attachedRigidbody();
  return body && body->mass() > massThreshold();
}
