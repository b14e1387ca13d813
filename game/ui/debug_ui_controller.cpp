/*
 * Lets a tester choose the stored level by slider or step buttons and then load it. OnAwake
 * connects the menu to the debug relay; Start connects the slider, the step buttons and the level
 * start event. Dragging rewrites only the stored progress, while SetLevel does the loading at the
 * end of a drag and after each step. Shown numbers start at 1 and indices at 0, so changes made
 * here write the two one apart.
 */
#include "game/ui/debug_ui_controller.h"

#include "engine/core/log.h"
#include "engine/sdk/publisher_sdk.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/vorlin_app.h"
#include "game/ui/debug_service.h"

void DebugUiController::Construct(Ombrel::DebugService& debugService,
                                  Infrastructure::LevelService& levelService,
                                  Infrastructure::ProgressService& progressService) {
  _debugService = &debugService;
  _levelService = &levelService;
  _progressService = &progressService;
}

bool DebugUiController::HasParts() const {
  return _debugService && _levelService && _progressService && sliderController && levelNumInSlider &&
         leftButton && rightButton && debugMenu;
}

void DebugUiController::OnAwake() {
  BaseWindow::OnAwake();
  if (!HasParts()) {
    engine::Log::Error("DebugUiController on '" + gameObject()->Path() +
                       "' lacks its services or one of sliderController, levelNumInSlider, leftButton, "
                       "rightButton, debugMenu; the level switcher is off");
    return;
  }
  // The relay outlives nothing here, but a destroyed switcher must not be called through it.
  engine::Ref<DebugUiController> self(this);
  _debugService->OnDebugClicked += [self] {
    if (self) self->OnDebugClicked();
  };
  debugMenu->SetActive(false);
}

void DebugUiController::Start() {
  // OnAwake only logs missing parts, so the test is repeated before the code below uses them
  // unchecked.
  if (!HasParts()) return;
  sliderController->DragMoved.Subscribe([this](float value) { ChangeMainLevelNum(value); }, this);
  sliderController->DragEnded.Subscribe([this](float) { SetLevel(); }, this);
  sliderController->SetMinValue(1);
  sliderController->SetMaxValue(static_cast<float>(_progressService->LevelsCount()));
  _levelService->OnLevelStarted.Subscribe([this] { SetSliderState(); }, this);
  leftButton->onClick.Subscribe([this] { OnLeftClicked(); }, this);
  rightButton->onClick.Subscribe([this] { OnRightClicked(); }, this);
  SetSliderState();
}

void DebugUiController::OnDebugClicked() {
  debugMenu->SetActive(!debugMenu->activeInHierarchy());
  engine::PublisherSdk* sdk = VorlinApp::Sdk();
  if (!sdk) return;
  // Read after the toggle, so this is the menu's new state. A menu under an inactive parent counts
  // as closed.
  if (debugMenu->activeInHierarchy()) {
    sdk->HideBanner();
  } else {
    sdk->ShowBanner();
  }
}

// Writing the slider while the menu is open feeds back through ChangeMainLevelNum, so the label is
// read after the write.
void DebugUiController::SetSliderState() {
  sliderController->SetValue(static_cast<float>(_progressService->LevelShowNumber()));
  levelNumInSlider->SetText(std::to_string(_progressService->LevelShowNumber()));
}

void DebugUiController::ChangeMainLevelNum(float num) {
  // With the menu closed, the slider write made at a level start must not rewrite the stored index
  // or lap.
  if (!debugMenu->activeSelf()) return;
  // The cast drops the fraction: a slider at 7.8 asks for shown number 7, which gives index 6 on
  // lap 0.
  _progressService->SetLevelShowNumber(static_cast<int>(num));
  // Uses the number as read back, so the index matches what the service actually holds.
  _progressService->SetLevelIndex(_progressService->LevelShowNumber() - 1);
  _progressService->SetLap(0);
  SetSliderState();
}

void DebugUiController::OnLeftClicked() {
  _progressService->SetLevelIndex(_progressService->LevelIndex() - 1);
  _progressService->SetLevelShowNumber(_progressService->LevelIndex() + 1);
  sliderController->SetValue(static_cast<float>(_progressService->LevelShowNumber()));
  SetLevel();
}

// With 20 levels, stepping from index 19 reads back as 0, so the index is set to 19 again and the
// shown number becomes 20.
void DebugUiController::OnRightClicked() {
  _progressService->SetLevelIndex(_progressService->LevelIndex() + 1);
  // Past the last position the index wraps to 0: stay on the last level instead.
  if (_progressService->LevelIndex() == 0)
    _progressService->SetLevelIndex(_progressService->LevelsCount() - 1);
  _progressService->SetLevelShowNumber(_progressService->LevelIndex() + 1);
  sliderController->SetValue(static_cast<float>(_progressService->LevelShowNumber()));
  SetLevel();
}

// Callers write the progress first, since nothing here passes the chosen level along.
void DebugUiController::SetLevel() {
  _levelService->UnloadAllLevels();
  _levelService->NextLevelCalled();
}
