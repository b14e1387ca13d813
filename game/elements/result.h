#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/level/puzzle_element.h"

// A puzzle element whose notification plays an outcome.
class Result : public Ombrel::PuzzleElement {
 public:
  void Notify() override { ActivateResult(); }
  virtual void ActivateResult() = 0;

 protected:
  // Off first, then on: an object in both lists ends up on. Destroyed entries are skipped.
  static void SwitchObjects(const std::vector<engine::Ref<engine::GameObject>>& objectsToDisable,
                            const std::vector<engine::Ref<engine::GameObject>>& objectsToEnable) {
    for (const auto& object : objectsToDisable)
      if (object) object->SetActive(false);
    for (const auto& object : objectsToEnable)
      if (object) object->SetActive(true);
  }
};
