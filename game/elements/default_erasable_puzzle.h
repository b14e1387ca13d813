#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/elements/area_item.h"
#include "game/elements/result.h"
#include "game/level/i_erasable.h"
#include "game/level/i_returnable.h"
#include "game/level/i_winnable.h"

namespace engine {
class SpriteRenderer;
}

// A picture the player rubs out. Its look is a copy of the erase material, which hides it where the current
// stroke has painted the erase mask; it counts as erased when one stroke has passed enough cells of a
// coverage grid laid over its outline.
class DefaultErasablePuzzle : public engine::Component,
                              public IErasable,
                              public IWinnable,
                              public IReturnable {
 public:
  static constexpr float kDefaultAreaPercentForWin = 0.99f;

  std::string TypeName() const override { return "DefaultErasablePuzzle"; }

  // IErasable
  void Init() override;
  void SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat, engine::Camera* mainCam) override;
  void SetDefaultMaterial() override;
  void FinishErasable() override {}
  // Two marked cells, not one, so that a tap on the edge does not count.
  bool WasInteracted() const override { return CompletedAreas > 1; }
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ResetAttempt() override;
  void ActivateHint() override;

  // IWinnable
  bool WinAvailable() const override { return winAvailable_; }
  void SetWinAvailable(bool value) override { winAvailable_ = value; }
  bool IsCompleted() const override { return isCompleted_; }
  void CheckWin(TouchPhase touchPhase, bool attemptBlocked) override;
  void ActivateWinResult() override;

  // IReturnable
  void WrightStartData() override {}
  void Return() override;

  // Still takes strokes: set when the grid is built, cleared on completion.
  bool Enabled() const { return enabled_; }
  const std::vector<AreaItem>& Areas() const { return areas_; }
  int CompletedAreasCount() const { return CompletedAreas; }

  // Editor-set, 0 to 1; 0.01 or less means the default share.
  float OverridenAreaPercentForWin = 0;

 protected:
  void Awake() override;

 private:
  void Show(const std::shared_ptr<engine::Material>& material);

  bool enabled_ = false;
  std::vector<AreaItem> areas_;
  int CompletedAreas = 0;
  bool winAvailable_ = true;
  bool isCompleted_ = false;
  engine::Ref<engine::SpriteRenderer> _spriteRenderer;
  engine::Ref<Result> _result;
  std::shared_ptr<engine::Material> startMaterial;
  std::shared_ptr<engine::Material> eraseMaterial;
};
