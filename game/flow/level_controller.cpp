#include "game/flow/level_controller.h"

#include <exception>
#include <utility>
#include <vector>

#include "engine/assets/template.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/render/camera.h"
#include "game/flow/i_level_factory.h"
#include "game/flow/level_data.h"
#include "game/flow/physic_hint_controller.h"
#include "game/flow/physics_controller.h"
#include "game/geometry/erasing_drawing_controller.h"
#include "game/geometry/erasing_render.h"
#include "game/geometry/fluid_component.h"
#include "game/geometry/fluid_renderer.h"
#include "game/level/level_service.h"
#include "game/level/progress_service.h"
#include "game/services/hint_service.h"
#include "game/ui/ui_service.h"

namespace Infrastructure {
namespace {

// Completes when `task` has, whatever its outcome; the caller reads the outcome from `task`.
template <class T>
engine::Task<void> Settled(const engine::Task<T>& task) {
  engine::TaskSource<void> done;
  task.OnCompleted([done]() mutable { done.SetResult(); });
  return done.GetTask();
}

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "unknown failure";
  }
}

// Shown levels 1 to 3 are played as tutorials.
constexpr int kFirstLevelAfterTutorial = 4;

}  // namespace

LevelController::LevelController(engine::Camera* mainCamera, ErasingRender* erasingRender,
                                 ErasingDrawingController* erasingDrawingController,
                                 FluidRenderer* fluidRenderer, LevelService& levelService,
                                 HintService& hintService, Assets::ILevelFactory& levelFactory,
                                 ProgressService& progressService, Ombrel::UIService& uiService,
                                 PhysicsController* physicsController)
    : _mainCamera(mainCamera),
      _fluidRenderer(fluidRenderer),
      _eraseMat(erasingRender ? erasingRender->TargetErasableImageMat() : nullptr),
      _levelService(levelService),
      _hintService(hintService),
      _levelFactory(levelFactory),
      _progressService(progressService),
      _erasingDrawingController(erasingDrawingController),
      _uiService(uiService),
      _physicsController(physicsController) {}

void LevelController::Init() {
  // Subscribed last of all, so on every hub event the controller's handler runs after the
  // services' and the interface's. The handlers stay for the run; they check that the controller
  // is still there.
  auto guarded = [alive = std::weak_ptr<bool>(alive_)](auto fn) {
    return [alive, fn] {
      if (!alive.expired()) fn();
    };
  };
  _levelService.OnResetDataBetweenLevels.Subscribe(guarded([this] { ResetBetweenLevels(); }));
  _levelService.OnNextLevelCalled.Subscribe(guarded([this] { OnNextLevelCalled(); }));
  _levelService.OnRestartCalled.Subscribe(guarded([this] { RestartLevel(); }));
  _levelService.OnAllLevelsUnloaded += guarded([this] { _levelFactory.CleanAll(); });
  _hintService.OnPreHintActivated.Subscribe(guarded([this] { OnHintActivated(); }));
}

// ---------------------------------------------------------------- level start

void LevelController::StartLevel() {
  hasLevelOnScene_ = false;
  currentLevelIndex = _progressService.LevelIndex();
  currentShowLevelNum = _progressService.LevelShowNumber();
  // Not awaited: a cached level runs through inside this call, an uncached one resumes when its
  // template has loaded. The routine reports its own failures.
  StartLevelRoutine();
}

engine::Task<void> LevelController::StartLevelRoutine() {
  std::weak_ptr<bool> alive = alive_;
  const int index = currentLevelIndex;
  engine::Task<std::shared_ptr<const engine::Template>> fetch = _levelFactory.GetLevel(index);
  const std::string guid = _levelFactory.LastInstantiatedAssetGUID();
  co_await Settled(fetch);
  if (alive.expired()) co_return;
  if (fetch.IsFaulted()) {
    // Nothing retries: the game stays on its loading state rather than play a broken level.
    engine::Log::Error("Level " + guid + " (position " + std::to_string(index) +
                       ") could not be loaded: " + Describe(fetch.Error()));
    co_return;
  }

  LevelData* level = InstantiateLevel(fetch.Result(), guid);
  if (!level) co_return;
  currentLevel = level;
  level->Init(_progressService.LevelShowNumber() < kFirstLevelAfterTutorial);
  InitLevel();
  _levelService.LevelTaskUpdated(level->LevelTaskText);
  // Its handlers, the hint activation among them, run before the level counts as playing.
  _levelService.StartLevel(*level);
  isLevelPlaying_ = true;
  hasLevelOnScene_ = true;
}

LevelData* LevelController::InstantiateLevel(const std::shared_ptr<const engine::Template>& level,
                                             const std::string& guid) {
  if (!level) {
    engine::Log::Error("Level " + guid + " has no template");
    return nullptr;
  }
  engine::GameObject* root = level->Instantiate(nullptr);
  auto* data = root->GetComponent<LevelData>();
  if (!data) {
    engine::Log::Error("Level " + guid + " (" + level->source() + "): object '" + root->name() +
                       "' has no LevelData component; the level cannot be played");
    engine::Destroy(root);
    return nullptr;
  }
  // The GUID this copy was made from, taken before the wait, so a later fetch cannot mislabel it.
  data->SetLevelAssetGUID(guid);
  return data;
}

void LevelController::InitLevel() {
  LevelData* level = currentLevel.get();
  if (!level) return;
  if (level->HasPhysicPuzzle()) HandlePhysicLevel();

  const auto erasables = level->Erasables;
  for (const auto& erasable : erasables) {
    if (erasable) erasable->Init();
  }
  for (const auto& erasable : erasables) {
    if (erasable) erasable->SetEraseMaterial(_eraseMat, _mainCamera.get());
  }

  FluidRenderer* fluidRenderer = _fluidRenderer.get();
  const auto fluids = level->FluidComponents;
  for (const auto& fluid : fluids) {
    if (!fluid) continue;
    fluid->Init(_mainCamera.get(), fluidRenderer ? fluidRenderer->FluidMaterial() : nullptr,
                fluidRenderer ? fluidRenderer->FluidRenderTexture() : nullptr);
  }
  // Inactive water bodies count: results may switch them on later.
  if (fluidRenderer) fluidRenderer->SetState(!fluids.empty());
}

void LevelController::HandlePhysicLevel() {
  LevelData* level = currentLevel.get();
  isPhysicLevel_ = true;
  if (_physicsController) _physicsController->HandlePhysicOverrides(level->PhysicsOverrides);
  PhysicHintController* hint = level->PhysicHintController.get();
  hint->Init();
  hint->Completed.Subscribe([this, alive = std::weak_ptr<bool>(alive_), copy = currentLevel] {
    if (!alive.expired()) OnPhysicHintCompleted(copy);
  });
  const auto& failImagePos = level->_overrideFailImagePos;
  _uiService.UpdateFailImagePos(failImagePos ? failImagePos->canvasPos : engine::Vec2{0, 0});
}

// ---------------------------------------------------------------- per frame

bool LevelController::IsAttemptBlocked() const {
  if (!currentLevel || _hintService.IsHintActive()) return false;
  for (const auto& block : currentLevel->BlockAreas) {
    if (block && block->WasBlockActivated()) return true;
  }
  return false;
}

bool LevelController::IsFatalFail() const {
  if (!currentLevel) return false;
  for (const auto& failable : currentLevel->FailableItems) {
    if (failable && failable->IsFailed() && failable->FatalFail()) return true;
  }
  return false;
}

void LevelController::Erase(IErasingLine& erasingLine, TouchPhase touchPhase) {
  if (!currentLevel) return;
  const auto erasables = currentLevel->Erasables;
  for (const auto& erasable : erasables) {
    if (!erasable) continue;
    // Anew for each: a block area hit earlier in this pass blocks the ones after it.
    const bool blocked = IsAttemptBlocked();
    erasable->Erase(erasingLine, touchPhase, blocked);
  }
}

void LevelController::ResetAttempt() {
  if (!currentLevel) return;
  const auto erasables = currentLevel->Erasables;
  for (const auto& erasable : erasables) {
    if (erasable) erasable->ResetAttempt();
  }
}

void LevelController::CheckResult(TouchPhase touchPhase) {
  // A level that is over must not be won or failed again (progress would advance twice).
  if (!currentLevel || !isLevelPlaying_) return;
  const bool blocked = IsAttemptBlocked();
  bool interacted = false;
  for (const auto& erasable : currentLevel->Erasables) {
    if (erasable && erasable->WasInteracted()) {
      interacted = true;
      break;
    }
  }
  if (interacted) {
    const auto winnables = currentLevel->WinnableParts;
    for (const auto& winnable : winnables) {
      if (winnable) winnable->CheckWin(touchPhase, blocked);
    }
  }
  CheckLevelResult(blocked);
}

void LevelController::CheckLevelResult(bool isAttemptBlocked) {
  if (isAttemptBlocked || !currentLevel) return;
  bool allCompleted = true;
  for (const auto& winnable : currentLevel->WinnableParts) {
    if (winnable && !winnable->IsCompleted()) {
      allCompleted = false;
      break;
    }
  }
  if (allCompleted) {
    OnLevelWon();
    return;
  }
  const auto& failables = currentLevel->FailableItems;
  if (failables.empty() || _hintService.IsHintActive() || isLevelFailState_) return;
  for (const auto& failable : failables) {
    if (failable && failable->IsFailed()) {
      OnLevelFailed();
      return;
    }
  }
}

// ---------------------------------------------------------------- results

void LevelController::OnLevelWon() {
  // The handlers see the won level's progress and the level still playing.
  _levelService.LevelWon();
  ActivateWinResult();
  LevelFinished();
  const bool needShuffle = IsLastLevelNow();
  _progressService.SetLevelIndex(_progressService.LevelIndex() + 1);
  _progressService.SetLevelShowNumber(ProgressService::CountUp(_progressService.LevelShowNumber()));
  _levelFactory.PreloadLevel(_progressService.LevelIndex(), needShuffle);
  // Read again: a lap end has just moved the play position. Not awaited; it records the next
  // level's GUID and starts its fetch so the next start may find it cached.
  _levelFactory.GetLevel(_progressService.LevelIndex());
  if (_erasingDrawingController) _erasingDrawingController->ResetState();
  // The won level stays on the scene until the next level or a restart.
  isLevelPlaying_ = false;
}

void LevelController::OnLevelFailed() {
  _levelService.LevelFailed();
  ActivateFailResult();
  LevelFinished();
  isLevelFailState_ = true;
  // A fail that is not fatal leaves the level playing: it can still be won.
  if (IsFatalFail()) DontAllowWin();
}

void LevelController::ActivateWinResult() {
  if (!currentLevel) return;
  const auto winnables = currentLevel->WinnableParts;
  for (const auto& winnable : winnables) {
    if (winnable && winnable->IsCompleted()) winnable->ActivateWinResult();
  }
}

void LevelController::ActivateWinResultForced() {
  if (!currentLevel) return;
  const auto winnables = currentLevel->WinnableParts;
  for (const auto& winnable : winnables) {
    if (winnable) winnable->ActivateWinResult();
  }
}

void LevelController::ActivateFailResult() {
  if (!currentLevel) return;
  const auto failables = currentLevel->FailableItems;
  for (const auto& failable : failables) {
    if (failable && failable->IsFailed()) failable->ActivateFailResult();
  }
}

void LevelController::LevelFinished() {
  if (!currentLevel) return;
  const auto erasables = currentLevel->Erasables;
  for (const auto& erasable : erasables) {
    if (erasable) erasable->FinishErasable();
  }
  const auto failables = currentLevel->FailableItems;
  for (const auto& failable : failables) {
    if (failable) failable->SetFailAvailable(false);
  }
}

void LevelController::DontAllowWin() {
  if (currentLevel) {
    const auto winnables = currentLevel->WinnableParts;
    for (const auto& winnable : winnables) {
      if (winnable) winnable->SetWinAvailable(false);
    }
  }
  isLevelPlaying_ = false;
}

bool LevelController::IsLastLevelNow() const {
  return _progressService.LevelIndex() + 1 == _progressService.LevelsCount();
}

// ---------------------------------------------------------------- hints

void LevelController::OnHintActivated() {
  LevelData* level = currentLevel.get();
  if (!level) return;
  const engine::Ref<PhysicHintController> hint = isPhysicLevel_ ? level->PhysicHintController : nullptr;
  if (hint) hint->PreActivate();
  const auto erasables = level->Erasables;
  for (const auto& erasable : erasables) {
    if (erasable) erasable->SetDefaultMaterial();
  }
  for (const auto& erasable : erasables) {
    if (erasable) erasable->ActivateHint();
  }
  if (hint) hint->Activate();
}

void LevelController::OnPhysicHintCompleted(const engine::Ref<LevelData>& level) {
  // Only the level on the scene, and only while it is playing: a second playback or one after a
  // win or a fatal fail changes nothing.
  if (!isLevelPlaying_ || !level || level != currentLevel) return;
  ActivateWinResultForced();
  OnLevelWon();
}

// ---------------------------------------------------------------- between levels

void LevelController::ResetBetweenLevels() {
  if (_erasingDrawingController) _erasingDrawingController->ResetState();
  isLevelFailState_ = false;
  isPhysicLevel_ = false;
  isLevelPlaying_ = false;
  // The asset system drops an asset as soon as no handle or holder keeps it, so there is no
  // separate release of unreferenced assets to ask for here.
}

void LevelController::EndLevel() {
  LevelData* level = currentLevel.get();
  if (!level) return;
  if (level->HasPhysicPuzzle() && _physicsController) _physicsController->ResetPhysicToDefault();
  level->End();
}

bool LevelController::IgnoredWhileLoading(const char* request) const {
  if (hasLevelOnScene_) return false;
  // Ending now would act on the level left before; the start under way puts the new one up.
  engine::Log::Warning(std::string(request) + " ignored: the level at position " +
                       std::to_string(currentLevelIndex) + " is still loading");
  return true;
}

void LevelController::OnNextLevelCalled() {
  if (IgnoredWhileLoading("Next level")) return;
  EndLevel();
  std::string finishedGuid;
  if (LevelData* level = currentLevel.get()) {
    finishedGuid = level->LevelAssetGUID();
    engine::Destroy(level->gameObject());
  }
  _levelFactory.Clean(finishedGuid);
  // The progress already points to the next level.
  StartLevel();
}

void LevelController::RestartLevel() {
  if (IgnoredWhileLoading("Restart")) return;
  EndLevel();
  if (LevelData* level = currentLevel.get()) engine::Destroy(level->gameObject());
  // After a win this undoes the advance; a lap end's count and stored order stay.
  _progressService.SetLevelIndex(currentLevelIndex);
  _progressService.SetLevelShowNumber(currentShowLevelNum);
  // The template was kept, so the same level starts again inside this call.
  StartLevel();
}

}  // namespace Infrastructure
