#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/elements/result.h"
#include "game/level/i_erasable.h"
#include "game/level/i_physic_hint.h"
#include "game/level/i_winnable.h"
#include "game/level/puzzle_element.h"

namespace engine {
class HingeJoint2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

// When a rope's links are simulated and when the rope is judged.
enum class RopeSimulationType : std::int32_t { afterFingerUp = 0, always = 1 };

// A chain of sprite links on hinge joints, cut link by link by the eraser. An afterFingerUp rope
// hangs outside physics and is judged when the finger is lifted; an always rope is simulated from
// the start and won by its first cut. Winning drops the cut links and lets every link body move.
class ErasableRope : public engine::Component, public IErasable, public IWinnable, public IPhysicHint {
 public:
  static constexpr int kMaxLinkThreshold = 10;

  std::string TypeName() const override { return "ErasableRope"; }

  // IErasable
  void Init() override;
  void SetEraseMaterial(const std::shared_ptr<engine::Material>&, engine::Camera*) override {}
  void SetDefaultMaterial() override {}
  void FinishErasable() override {}
  bool WasInteracted() const override { return wasInteracted_; }
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ResetAttempt() override {}
  void ActivateHint() override;

  // IWinnable
  bool WinAvailable() const override { return winAvailable_; }
  void SetWinAvailable(bool value) override { winAvailable_ = value; }
  bool IsCompleted() const override { return isCompleted_; }
  void CheckWin(TouchPhase touchPhase, bool attemptBlocked) override;
  void ActivateWinResult() override;

  // IPhysicHint
  bool IsWonWithHint() const override { return isWonWithHint_; }
  engine::Event<>& WonWithHint() override { return wonWithHint_; }

  bool IsHintState() const { return IsHintState_; }
  int remainEnabledLinks() const { return remainEnabledLinks_; }

  // Editor-set.
  RopeSimulationType ropeSimulationType = RopeSimulationType::afterFingerUp;
  std::vector<engine::Ref<engine::SpriteRenderer>> hintHinges;
  std::vector<engine::Ref<Ombrel::PuzzleElement>> notifyIfWasInteracted;
  std::vector<engine::Ref<Ombrel::PuzzleElement>> notifyIfFullyErased;
  // At finger-up, fewer links left than this restores the rope (afterFingerUp only).
  int linkNumThresholdToReset = 0;

 protected:
  void Awake() override;

  std::vector<engine::Ref<engine::HingeJoint2D>> _hingeJoints;
  std::vector<engine::Ref<engine::SpriteRenderer>> _ropeSpriteRenderers;
  std::vector<engine::Ref<engine::Rigidbody2D>> _hingeRigidbodies;

 private:
  void ResetRope();
  void OnWin();
  void SetHintColor(engine::Color color);
  int PresentLinkCount() const;

  engine::Event<> wonWithHint_;
  engine::Ref<Result> _result;
  bool isWonWithHint_ = false;
  bool winAvailable_ = true;
  bool isCompleted_ = false;
  bool wasInteracted_ = false;
  bool IsHintState_ = false;
  engine::RoutineHandle hintAnimRoutine;
  int remainEnabledLinks_ = 0;
};
