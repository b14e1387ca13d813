#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/level/puzzle_element.h"

namespace Infrastructure {

// The tutorial hook of the first levels: notifies one list or the other once the level knows
// whether it is played as a tutorial.
class TutorialHandler : public engine::Component {
 public:
  std::string TypeName() const override { return "TutorialHandler"; }

  void Handle(bool isTutorial);

  std::vector<engine::Ref<Ombrel::PuzzleElement>> HasTutorialActions;
  std::vector<engine::Ref<Ombrel::PuzzleElement>> NoTutorialActions;
};

}  // namespace Infrastructure
