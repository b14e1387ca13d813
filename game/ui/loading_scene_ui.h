#pragma once

#include <string>

#include "engine/core/event.h"
#include "engine/core/task.h"
#include "game/ui/base_window.h"

namespace Infrastructure {
class LevelService;
}

// The start-up scene's screen: loads the game scene under itself and stays up until the first
// level has started, then fades out and destroys itself.
class LoadingSceneUI : public BaseWindow {
 public:
  static constexpr const char* GameSceneName = "Game";

  std::string TypeName() const override { return "LoadingSceneUI"; }

  void Construct(Infrastructure::LevelService& levelService);

  bool loadStarted() const { return loading.valid(); }

 protected:
  void OnAwake() override { BaseWindow::OnAwake(); }
  void Start() override;
  void Update() override;

 private:
  void GotoGame();
  void HideLogo();

  Infrastructure::LevelService* levelService = nullptr;
  engine::Task<void> loading;
  engine::EventToken levelStartedToken = 0;
  bool subscribed = false;
};
