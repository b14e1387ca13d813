/*
 * Polls the chosen velocity components in a routine and latches a failure when one is below the
 * threshold both before and after the grace time. ActivateFailResult then plays the Result found
 * on the same object at wake-up, if there is one.
 */
#include "game/elements/speed_fail.h"

#include "engine/core/game_object.h"
#include "engine/physics/rigidbody2d.h"

void SpeedFail::Awake() { _result = GetComponent<Result>(); }

void SpeedFail::StartCheckSpeed() {
  if (!targetRigidbody || !gameObject()->activeInHierarchy()) return;
  StartCoroutine(CheckSpeedRoutine(targetRigidbody));
}

bool SpeedFail::Checks(Axis axis) const {
  switch (axis) {
    case Axis::X: return checkVelocityByX;
    case Axis::Y: return checkVelocityByY;
    case Axis::Angular: return checkAngularVelocity;
  }
  return false;
}

float SpeedFail::Read(const engine::Rigidbody2D& body, Axis axis) {
  switch (axis) {
    case Axis::X: return body.velocity().x;
    case Axis::Y: return body.velocity().y;
    case Axis::Angular: return body.angularVelocity();
  }
  return 0;
}

engine::Routine SpeedFail::CheckSpeedRoutine(engine::Ref<engine::Rigidbody2D> body) {
  static constexpr Axis kAxes[] = {Axis::X, Axis::Y, Axis::Angular};
  while (failAvailable_) {
    for (Axis axis : kAxes) {
      // A watched body that is gone cannot stall; the check ends instead of reading a dead body.
      if (!body) co_return;
      if (!Checks(axis) || !(Read(*body, axis) < speedThreshold)) continue;
      // The wait holds up the whole pass, and only its two ends are sampled: with a threshold of
      // 0.1, readings of 0.05, then 3 during the wait, then 0.05 still fail.
      co_await engine::WaitForSeconds(timeBeforeLosing);
      if (!body) co_return;
      // FailAvailable is only looked at at the top of each pass.
      if (Read(*body, axis) < speedThreshold) {
        isFailed_ = true;
        co_return;
      }
    }
    // Without this yield a pass with no slow component would loop forever within one frame.
    co_await engine::NextFrame();
  }
}

void SpeedFail::ActivateFailResult() {
  if (_result) _result->ActivateResult();
}
