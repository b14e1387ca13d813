/*
 * Keeps a loading screen alive across a scene change. Start makes the object persistent and waits
 * for a level start, Update launches the game scene, and HideLogo hides the window and destroys
 * it.
 */
#include "game/ui/loading_scene_ui.h"

#include "engine/assets/asset_system.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "game/level/level_service.h"

void LoadingSceneUI::Construct(Infrastructure::LevelService& levelService) {
  this->levelService = &levelService;
}

void LoadingSceneUI::Start() {
  engine::DontDestroyOnLoad(gameObject());
  if (levelService) {
    levelStartedToken = levelService->OnLevelStarted.Subscribe([this] { HideLogo(); }, this);
    subscribed = true;
  } else {
    engine::Log::Error("LoadingSceneUI on '" + gameObject()->Path() + "' was made without its services");
  }
  // Not awaited: the game scene's asset provider starts the system again and waits for it there.
  if (engine::AssetSystem* assets = engine::AssetSystem::Current()) assets->InitializeAsync();
}

void LoadingSceneUI::Update() {
  // The task is invalid until GotoGame stores one, so the first update starts the load.
  if (!loading.valid()) GotoGame();
}

void LoadingSceneUI::GotoGame() { loading = engine::Runtime::Current()->LoadSceneAsync(GameSceneName); }

void LoadingSceneUI::HideLogo() {
  // Dropped first, so a level starting during the fade cannot hide and destroy it again.
  if (subscribed) {
    levelService->OnLevelStarted.Unsubscribe(levelStartedToken);
    subscribed = false;
  }
  Hide();
  engine::Destroy(gameObject(), hideDuration);
}
