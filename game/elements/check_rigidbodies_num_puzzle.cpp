#include "game/elements/check_rigidbodies_num_puzzle.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "game/level/custom_tags.h"

bool CheckRigidbodiesNumPuzzle::Counts(const engine::Collider2D& collider) const {
  if (!collider.gameObject()->CompareTag(CustomTags::PuzzleTag)) return false;
  const engine::Rigidbody2D* body = collider.attachedRigidbody();
  return body && body->mass() > massThreshold();
}

void CheckRigidbodiesNumPuzzle::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !Counts(*other)) return;
  counted.Add(*other);
  ++rigidbodiesInArea;
}

void CheckRigidbodiesNumPuzzle::OnTriggerExit2D(engine::Collider2D* other) {
  if (other && counted.Remove(*other)) --rigidbodiesInArea;
}

void CheckRigidbodiesNumPuzzle::OnTriggerExitDestroyed2D(std::uint64_t colliderId) {
  if (counted.Remove(colliderId)) --rigidbodiesInArea;
}
