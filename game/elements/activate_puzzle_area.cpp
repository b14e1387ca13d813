/*
 * Passes a trigger entry on to the listed elements in order, skipping empty references.
 */
#include "game/elements/activate_puzzle_area.h"

void ActivatePuzzleArea::OnTriggerEnter2D(engine::Collider2D*) {
  for (const auto& element : triggerPuzzles)
    if (element) element->Notify();
  SetEnabled(false);
}
