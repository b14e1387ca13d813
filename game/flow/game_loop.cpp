/*
 * Creates the erasing game through the container, initialises and starts it, and then steps it
 * from a coroutine that has no exit of its own.
 */
#include "game/flow/game_loop.h"

#include "game/flow/erasing_game.h"

namespace Infrastructure {

void GameLoop::Init(engine::di::Container& container) {
  SceneContainer = &container;
  CreateGames();
  StartGame();
}

void GameLoop::CreateGames() {
  ErasingGame* game = SceneContainer->InstantiateComponent<ErasingGame>(gameObject());
  erasingGame = game;
  erasingGame->InitGame();
}

void GameLoop::StartGame() {
  currentGame = erasingGame;
  currentGame->StartGame();
  StartCoroutine(GameLoopRoutine());
}

engine::Routine GameLoop::GameLoopRoutine() {
  for (;;) {
    // Steps first and waits afterwards; without the wait the endless loop would never give control
    // back.
    currentGame->UpdateAction();
    co_await engine::NextFrame();
  }
}

}  // namespace Infrastructure
