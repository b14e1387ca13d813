#pragma once

#include <string>

#include "game/ui/base_button.h"

class HintService;
namespace Infrastructure {
class LevelService;
}

// Restarts the level, with the restart interstitial; does nothing but click while a hint plays.
class RestartButton : public BaseButton {
 public:
  std::string TypeName() const override { return "RestartButton"; }

  void Construct(Infrastructure::LevelService& levelService, HintService& hintService);

 protected:
  void OnAwake() override;

 private:
  void OnRestartClicked();

  Infrastructure::LevelService* levelService = nullptr;
  HintService* _hintService = nullptr;
};
