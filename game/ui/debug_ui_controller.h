#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/ui/base_window.h"
#include "game/ui/slider_controller.h"

namespace Infrastructure {
class LevelService;
class ProgressService;
}  // namespace Infrastructure
namespace Ombrel {
class DebugService;
}

// The testers' level switcher: the settings panels' debug buttons open and close its menu; the
// slider rewrites the stored progress while dragged and loads the chosen level when let go, and
// the step buttons move one position and load at once. The banner hides while the menu is open.
class DebugUiController : public BaseWindow {
 public:
  std::string TypeName() const override { return "DebugUiController"; }

  void Construct(Ombrel::DebugService& debugService, Infrastructure::LevelService& levelService,
                 Infrastructure::ProgressService& progressService);

 protected:
  void OnAwake() override;
  // The slider's range needs the level count, known only once the game has started.
  void Start() override;

 private:
  friend void RegisterUiComponents();
  void OnDebugClicked();
  void SetSliderState();
  void ChangeMainLevelNum(float num);
  void OnLeftClicked();
  void OnRightClicked();
  void SetLevel();
  bool HasParts() const;

  engine::Ref<Yarrik_UI::SliderController> sliderController;
  engine::Ref<engine::Text> levelNumInSlider;
  engine::Ref<engine::Button> leftButton;
  engine::Ref<engine::Button> rightButton;
  engine::Ref<engine::GameObject> debugMenu;
  Infrastructure::ProgressService* _progressService = nullptr;
  Ombrel::DebugService* _debugService = nullptr;
  Infrastructure::LevelService* _levelService = nullptr;
};
