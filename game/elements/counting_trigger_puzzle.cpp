/*
 * Keeps the count equal to the number of remembered colliders: entry raises both, and an exit
 * lowers them only for a remembered collider.
 */
#include "game/elements/counting_trigger_puzzle.h"

void CountingTriggerPuzzle::OnTriggerEnter2D(engine::Collider2D* other) {
  if (!other || !Counts(*other)) return;
  counted.Add(*other);
  ++rigidbodiesInArea;
}

void CountingTriggerPuzzle::OnTriggerExit2D(engine::Collider2D* other) {
  if (other && counted.Remove(*other)) --rigidbodiesInArea;
}

void CountingTriggerPuzzle::OnTriggerExitDestroyed2D(std::uint64_t colliderId) {
  if (counted.Remove(colliderId)) --rigidbodiesInArea;
}
