#pragma once

#include <string>

#include "engine/core/routine.h"
#include "game/ui/base_button.h"

namespace Infrastructure {
class LevelService;
}

// Shown on a win; a click asks for the next level and then ignores clicks for a while, so a
// double tap cannot skip a level.
class NextLevelButton : public BaseButton {
 public:
  static constexpr float FreezeSeconds = 5;

  std::string TypeName() const override { return "NextLevelButton"; }

  void Construct(Infrastructure::LevelService& levelService);

 protected:
  void OnAwake() override;

 private:
  void OnNextLevelClicked();
  void FreezeButton();
  void DisableFreeze();
  engine::Routine FreezeToAvoidMultiClicks();

  Infrastructure::LevelService* levelService = nullptr;
  // The last freeze started; kept after it ends.
  engine::RoutineHandle freezeRoutine;
};
