#pragma once

#include <algorithm>
#include <vector>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/elements/collision_notifier.h"
#include "game/level/i_failable.h"
#include "game/level/i_winnable.h"
#include "game/level/puzzle_element.h"

namespace engine {
class Collider2D;
}

// A trigger zone that wins when its own test holds (optionally for a hold time) or when a linked
// collision sensor reports a "Puzzle" hit; once notified it also counts down to a loss unless it
// completes first.
class PhysicalTriggerPuzzle : public Ombrel::PuzzleElement,
                              public IWinnable,
                              public Infrastructure::IFailable {
 public:
  static constexpr float kMassFloor = 0.0001f;

  // Starts the losing countdown, once.
  void Notify() override { ActivatePuzzle(); }

  bool WinAvailable() const override { return winAvailable_; }
  void SetWinAvailable(bool value) override { winAvailable_ = value; }
  bool IsCompleted() const override { return isCompleted_; }
  void CheckWin(TouchPhase touchPhase, bool attemptBlocked) override;
  void ActivateWinResult() override;

  bool FailAvailable() const override { return failAvailable_; }
  void SetFailAvailable(bool value) override { failAvailable_ = value; }
  bool FatalFail() const override { return false; }
  bool IsFailed() const override { return isFailed_; }
  void ActivateFailResult() override;

  // Editor-set.
  std::vector<engine::Ref<Ombrel::PuzzleElement>> _positiveResult;
  std::vector<engine::Ref<Ombrel::PuzzleElement>> _negativeResult;
  float _holdTimeForWin = 0;
  float _delayBeforeLevelLosing = 0;
  float _overridenMassThreshold = 0;
  engine::Ref<CollisionNotifier> _immediatelyWinCollision;

 protected:
  void Awake() final;
  virtual void OnAwake() = 0;
  virtual bool CheckWinState(TouchPhase touchPhase, bool attemptBlocked) = 0;

  // An editor value of 0 or below still demands a positive mass.
  float massThreshold() const { return std::max(_overridenMassThreshold, kMassFloor); }

 private:
  void ActivatePuzzle();
  void WinAction();
  void LosingAction();
  void OnCollisionWin(engine::Collider2D* collider);
  engine::Routine HoldingBeforeWin();
  engine::Routine HoldingBeforeCollisionWin();
  engine::Routine WaitBeforeLosing();
  // Routines belong to the zone's object; an inactive zone cannot wait.
  bool CanWait() const;

  bool failAvailable_ = true;
  bool winAvailable_ = true;
  bool isFailed_ = false;
  bool isCompleted_ = false;
  bool WinState = false;
  bool IsHoldingWinState = false;
  bool wasActivated = false;
};
