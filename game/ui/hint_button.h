#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "game/ui/base_button.h"

class HintService;
namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure

// Asks for a hint through a rewarded advertisement. Shown at level starts from level 3 on while
// no hint is active; shows a loading look while the request waits.
class HintButton : public BaseButton {
 public:
  // Level starts show the button only above this shown level number.
  static constexpr int LastLevelWithoutHint = 2;

  std::string TypeName() const override { return "HintButton"; }

  void Construct(HintService& hintService, Infrastructure::LevelService& levelService,
                 Infrastructure::ProgressService& progressService);

  bool IsLoadingState() const { return isLoadingState; }

 protected:
  void OnAwake() override;

 private:
  friend void RegisterUiComponents();
  void OnLevelStarted();
  void OnHintClicked();
  void SetLoadingState();
  void RequestHintResult(bool result);
  void SetDefaultState();

  std::vector<engine::Ref<engine::GameObject>> loadingObjects;
  std::vector<engine::Ref<engine::GameObject>> defaultObjects;
  HintService* _hintService = nullptr;
  Infrastructure::LevelService* _levelService = nullptr;
  Infrastructure::ProgressService* _progressService = nullptr;
  bool isLoadingState = false;
};
