/*
 * Turns the pointer state of each frame into calls on the eraser and the level controller. The
 * order of calls is fixed: Construct stores the collaborators, InitGame builds the level factory
 * and controller from them, StartGame starts the level, and UpdateAction then runs once a frame.
 * Within a frame the erasing comes first, then the result check, then the finger-up sequence.
 */
#include "game/flow/erasing_game.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_factory.h"
#include "game/flow/main_level_sequence_service.h"
#include "game/flow/touch_utility.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/ui/hold_area_ui_controller.h"

namespace Infrastructure {

ErasingGame::ErasingGame() = default;
ErasingGame::~ErasingGame() = default;

void ErasingGame::Construct(ErasingDrawingController* erasingController, ErasingRender* erasingRender,
                            HoldAreaUIController* holdArea, LevelService* levelService,
                            FluidRenderer* fluidRenderer, HintService* hintService,
                            Assets::AssetProvider* assetProvider, ProgressService* progressService,
                            MainLevelSequenceService* levelSequenceService, Ombrel::UIService* uiService,
                            PhysicsController* physicsController) {
  _erasingController = erasingController;
  _erasingRender = erasingRender;
  _holdArea = holdArea;
  _levelService = levelService;
  _fluidRenderer = fluidRenderer;
  _hintService = hintService;
  _assetProvider = assetProvider;
  _progressService = progressService;
  _mainLevelSequenceService = levelSequenceService;
  _uiService = uiService;
  _physicsController = physicsController;
}

void ErasingGame::InitGame() {
  _camera = engine::Camera::main();
  if (!_camera) engine::Log::Error("ErasingGame: the game scene has no main camera");
  // Built before the controller, which takes the factory by reference.
  _levelFactory = std::make_unique<Assets::LevelFactory>(*_assetProvider, *_mainLevelSequenceService);
  _levelController = std::make_unique<LevelController>(_camera, _erasingRender, _erasingController, _fluidRenderer,
                                                       *_levelService, *_hintService, *_levelFactory,
                                                       *_progressService, *_uiService, _physicsController);
  _levelController->Init();
}

void ErasingGame::StartGame() { _levelController->StartLevel(); }

void ErasingGame::UpdateAction() {
  // While a level is loading the touch is not even read, so _touchPhase keeps its value from the
  // last frame that had a level.
  if (!_levelController->HasLevelOnScene()) return;
  Touch touch = TouchUtility::GetTouch(0);
  _touchPhase = touch.phase;
  if (_holdArea && _holdArea->IsHoldingNow() && _camera) {
    engine::Vec3 world = _camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0});
    // The eraser works one world unit above the pointer: a touch at world (2, 3) erases at (2, 4).
    engine::Vec2 eraserPos{world.x, world.y + 1};
    _erasingController->Move(eraserPos, _levelController->IsPhysicLevel());
    // Passes Moved whatever the real phase is; the end of the stroke is reported separately by
    // OnFingerUp.
    _levelController->Erase(*_erasingController, TouchPhase::Moved);
  }
  // Must come before OnFingerUp, so the check still sees the attempt as it was before
  // ResetAttempt.
  if (_levelController->IsLevelPlaying()) _levelController->CheckResult(_touchPhase);
  if (_touchPhase == TouchPhase::Ended) OnFingerUp();
}

// The level gets the Ended phase before EndMove closes the stroke and before the attempt is reset.
// This also runs in the frame in which the level was won, since the caller does not ask again
// whether it is playing.
void ErasingGame::OnFingerUp() {
  _levelController->Erase(*_erasingController, TouchPhase::Ended);
  _levelController->ResetAttempt();
  _erasingController->EndMove();
  if (_erasingRender) _erasingRender->Clear();
}

}  // namespace Infrastructure
