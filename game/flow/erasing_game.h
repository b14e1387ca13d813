/*
 * Holds what the erasing game keeps between frames: borrowed collaborators, the latest touch
 * phase, and the level controller and factory it owns. GameLoop drives it through IGame. The
 * collaborators are null until Construct has run, and the controller is null until InitGame has
 * run, so StartGame and UpdateAction must not be called earlier.
 */
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/flow/i_game.h"
#include "game/level/touch_phase.h"

namespace engine {
class Camera;
}
namespace Assets {
class AssetProvider;
class LevelFactory;
}  // namespace Assets
namespace Ombrel {
class UIService;
}
class ErasingDrawingController;
class ErasingRender;
class FluidRenderer;
class HoldAreaUIController;
class HintService;
class PhysicsController;

namespace Infrastructure {

class LevelController;
class LevelService;
class MainLevelSequenceService;
class ProgressService;

// The erasing game: builds the level controller and, once a frame, turns the pointer into
// eraser moves, erase calls and result checks, with the finger-up sequence when it lifts.
class ErasingGame : public engine::Component, public IGame {
 public:
  // Both are defined in the source file, because destroying the unique_ptr members needs complete
  // types and this header only declares them.
  ErasingGame();
  ~ErasingGame() override;
  std::string TypeName() const override { return "ErasingGame"; }

  // Stores the pointers without taking ownership, so the objects must outlive their use here. The
  // eraser controller and the services must not be null; the hold area, the erasing render, the
  // fluid renderer and the physics controller are tested before use.
  void Construct(ErasingDrawingController* erasingController, ErasingRender* erasingRender,
                 HoldAreaUIController* holdArea, LevelService* levelService, FluidRenderer* fluidRenderer,
                 HintService* hintService, Assets::AssetProvider* assetProvider,
                 ProgressService* progressService, MainLevelSequenceService* levelSequenceService,
                 Ombrel::UIService* uiService, PhysicsController* physicsController);

  void InitGame() override;
  void StartGame() override;
  void UpdateAction() override;
  void EndGame() override {}

  // Null before InitGame; the game keeps ownership.
  LevelController* levelController() const { return _levelController.get(); }

 private:
  void OnFingerUp();

  // Set by InitGame rather than Construct; when the scene has no main camera it stays null and the
  // eraser is never moved.
  engine::Camera* _camera = nullptr;
  ErasingDrawingController* _erasingController = nullptr;
  ErasingRender* _erasingRender = nullptr;
  FluidRenderer* _fluidRenderer = nullptr;
  HoldAreaUIController* _holdArea = nullptr;
  TouchPhase _touchPhase = TouchPhase::Began;
  std::unique_ptr<LevelController> _levelController;
  LevelService* _levelService = nullptr;
  HintService* _hintService = nullptr;
  std::unique_ptr<Assets::LevelFactory> _levelFactory;
  Assets::AssetProvider* _assetProvider = nullptr;
  ProgressService* _progressService = nullptr;
  MainLevelSequenceService* _mainLevelSequenceService = nullptr;
  Ombrel::UIService* _uiService = nullptr;
  PhysicsController* _physicsController = nullptr;
};

}  // namespace Infrastructure
