#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/di/container.h"
#include "game/flow/i_game.h"

namespace Infrastructure {

// The frame loop on the object "Game": creates the erasing game, starts it and steps it once a
// frame for the rest of the run.
class GameLoop : public engine::Component {
 public:
  std::string TypeName() const override { return "GameLoop"; }

  void Init(engine::di::Container& container);

  engine::di::Container* SceneContainer = nullptr;
  IGame* erasingGame = nullptr;
  IGame* currentGame = nullptr;

 private:
  void CreateGames();
  void StartGame();
  engine::Routine GameLoopRoutine();
};

}  // namespace Infrastructure
