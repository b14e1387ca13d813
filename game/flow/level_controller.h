#pragma once

#include <memory>
#include <string>

#include "engine/core/ref.h"
#include "engine/core/task.h"
#include "game/level/touch_phase.h"

namespace engine {
class Camera;
class Material;
class Template;
}  // namespace engine
namespace Assets {
class ILevelFactory;
}
namespace Ombrel {
class UIService;
}
class ErasingRender;
class ErasingDrawingController;
class FluidRenderer;
class HintService;
class IErasingLine;
class PhysicsController;

namespace Infrastructure {

class LevelData;
class LevelService;
class ProgressService;

// Drives one level at a time: fetches and instantiates the template for the stored play position,
// initialises its elements, forwards the stroke, checks every frame for a win or a fail, plays
// the results, advances the progress, and ends, restarts or replaces the level on the hub's
// requests. Knows the elements only through their contracts.
class LevelController {
 public:
  LevelController(engine::Camera* mainCamera, ErasingRender* erasingRender,
                  ErasingDrawingController* erasingDrawingController, FluidRenderer* fluidRenderer,
                  LevelService& levelService, HintService& hintService, Assets::ILevelFactory& levelFactory,
                  ProgressService& progressService, Ombrel::UIService& uiService,
                  PhysicsController* physicsController);
  LevelController(const LevelController&) = delete;
  LevelController& operator=(const LevelController&) = delete;

  // Subscribes to the hub and the hint service; call once, after the services have subscribed.
  void Init();
  // Starts the level at the stored play position; returns at the first wait (at once when cached).
  void StartLevel();
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase);
  void ResetAttempt();
  void CheckResult(TouchPhase touchPhase);

  bool IsLevelPlaying() const { return isLevelPlaying_; }
  bool HasLevelOnScene() const { return hasLevelOnScene_; }
  bool IsLevelFailState() const { return isLevelFailState_; }
  bool IsPhysicLevel() const { return isPhysicLevel_; }

 private:
  bool IsAttemptBlocked() const;
  bool IsFatalFail() const;

  engine::Task<void> StartLevelRoutine();
  LevelData* InstantiateLevel(const std::shared_ptr<const engine::Template>& level, const std::string& guid);
  void InitLevel();
  void HandlePhysicLevel();
  void CheckLevelResult(bool isAttemptBlocked);
  void OnLevelWon();
  void OnLevelFailed();
  void ActivateWinResult();
  void ActivateWinResultForced();
  void ActivateFailResult();
  void LevelFinished();
  void DontAllowWin();
  void EndLevel();
  bool IsLastLevelNow() const;

  void ResetBetweenLevels();
  void OnNextLevelCalled();
  void RestartLevel();
  void OnHintActivated();
  void OnPhysicHintCompleted(const engine::Ref<LevelData>& level);
  // Requests that would end a level while a start still waits for its template.
  bool IgnoredWhileLoading(const char* request) const;

  engine::Ref<engine::Camera> _mainCamera;
  engine::Ref<FluidRenderer> _fluidRenderer;
  std::shared_ptr<engine::Material> _eraseMat;
  LevelService& _levelService;
  engine::Ref<LevelData> currentLevel;
  int currentLevelIndex = 0;
  int currentShowLevelNum = 0;
  HintService& _hintService;
  Assets::ILevelFactory& _levelFactory;
  ProgressService& _progressService;
  engine::Ref<ErasingDrawingController> _erasingDrawingController;
  Ombrel::UIService& _uiService;
  engine::Ref<PhysicsController> _physicsController;

  bool isLevelPlaying_ = false;
  bool hasLevelOnScene_ = false;
  bool isLevelFailState_ = false;
  bool isPhysicLevel_ = false;

  // Handlers and resumed starts check it: the hub and the hint service outlive the controller.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Infrastructure
