/*
 * Turns win tests, sensor hits and a notification into two latched flags, completed and failed.
 * CheckWin and the sensor reach WinAction at once or after the hold time, while ActivatePuzzle
 * runs a separate countdown that fails the zone unless it has completed by then. Setting a flag
 * plays nothing: the result lists are notified by separate calls to ActivateWinResult and
 * ActivateFailResult.
 */
#include "game/elements/physical_trigger_puzzle.h"

#include "engine/core/game_object.h"
#include "engine/physics/collider2d.h"
#include "game/level/custom_tags.h"

namespace {

void NotifyAll(const std::vector<engine::Ref<Ombrel::PuzzleElement>>& elements) {
  for (const auto& element : elements)
    if (element) element->Notify();
}

}  // namespace

void PhysicalTriggerPuzzle::Awake() {
  if (_immediatelyWinCollision)
    _immediatelyWinCollision->OnColliderEnter.Subscribe([this](engine::Collider2D* c) { OnCollisionWin(c); },
                                                        this);
  OnAwake();
}

bool PhysicalTriggerPuzzle::CanWait() const { return gameObject()->activeInHierarchy(); }

void PhysicalTriggerPuzzle::CheckWin(TouchPhase touchPhase, bool attemptBlocked) {
  if (isCompleted_) return;
  WinState = CheckWinState(touchPhase, attemptBlocked);
  if (!WinState) return;
  if (_holdTimeForWin > 0) {
    // One wait at a time: with a hold of 2 seconds, tests made during the wait only refresh
    // WinState, and a wait that ends on a failed test lets the next passing one start over.
    if (!IsHoldingWinState && CanWait()) StartCoroutine(HoldingBeforeWin());
    return;
  }
  WinAction();
}

engine::Routine PhysicalTriggerPuzzle::HoldingBeforeWin() {
  IsHoldingWinState = true;
  co_await engine::WaitForSeconds(_holdTimeForWin);
  // Only the latest test counts, not whether it held throughout.
  if (WinState) {
    WinAction();
  } else {
    IsHoldingWinState = false;
  }
}

void PhysicalTriggerPuzzle::OnCollisionWin(engine::Collider2D* collider) {
  if (!collider || !collider->gameObject()->CompareTag(CustomTags::PuzzleTag)) return;
  if (_holdTimeForWin > 0) {
    // Every qualifying hit runs its own wait, with no test at its end.
    if (CanWait()) StartCoroutine(HoldingBeforeCollisionWin());
    return;
  }
  WinAction();
}

engine::Routine PhysicalTriggerPuzzle::HoldingBeforeCollisionWin() {
  co_await engine::WaitForSeconds(_holdTimeForWin);
  WinAction();
}

void PhysicalTriggerPuzzle::WinAction() {
  // While wins are unavailable the trigger is dropped, not kept for later.
  if (winAvailable_) isCompleted_ = true;
}

void PhysicalTriggerPuzzle::ActivatePuzzle() {
  if (wasActivated) return;
  wasActivated = true;
  if (CanWait()) StartCoroutine(WaitBeforeLosing());
}

engine::Routine PhysicalTriggerPuzzle::WaitBeforeLosing() {
  co_await engine::WaitForSeconds(_delayBeforeLevelLosing);
  // Completion is read after the delay, so a win during the countdown prevents the loss.
  if (!isCompleted_) LosingAction();
}

void PhysicalTriggerPuzzle::LosingAction() {
  if (failAvailable_) isFailed_ = true;
}

void PhysicalTriggerPuzzle::ActivateWinResult() { NotifyAll(_positiveResult); }

void PhysicalTriggerPuzzle::ActivateFailResult() { NotifyAll(_negativeResult); }
