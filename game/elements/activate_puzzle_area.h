#pragma once

// game/elements: the puzzle elements levels are built from (pictures, hints, ropes, zones, fails,
// results, activators, scenery); built on game/level and game/geometry.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/puzzle_element.h"

// Notifies its list whenever anything enters its trigger. It switches itself off after the first
// entry, but trigger reports reach a switched-off component, so later entries notify again.
class ActivatePuzzleArea : public engine::Component {
 public:
  std::string TypeName() const override { return "ActivatePuzzleArea"; }

  void OnTriggerEnter2D(engine::Collider2D* other) override;

  // Editor-set.
  std::vector<engine::Ref<Ombrel::PuzzleElement>> triggerPuzzles;
};
