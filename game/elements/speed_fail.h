#pragma once

#include <string>

#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "game/elements/result.h"
#include "game/level/i_failable.h"
#include "game/level/puzzle_element.h"

namespace engine {
class Rigidbody2D;
}

// A stall test: once notified, loses the level when the watched body's chosen velocity components
// stay below a fixed threshold through a grace time. The components are compared signed, so
// moving left, down or clockwise counts as below however fast.
class SpeedFail : public Ombrel::PuzzleElement, public Infrastructure::IFailable {
 public:
  std::string TypeName() const override { return "SpeedFail"; }

  // Starts a speed check; each notification starts another.
  void Notify() override { StartCheckSpeed(); }

  bool FailAvailable() const override { return failAvailable_; }
  void SetFailAvailable(bool value) override { failAvailable_ = value; }
  bool FatalFail() const override { return _fatalFail; }
  bool IsFailed() const override { return isFailed_; }
  void ActivateFailResult() override;

  // Editor-set.
  engine::Ref<engine::Rigidbody2D> targetRigidbody;
  float timeBeforeLosing = 0;
  bool checkVelocityByX = false;
  bool checkVelocityByY = false;
  bool checkAngularVelocity = false;
  bool _fatalFail = false;

  // Not editor-set.
  float speedThreshold = 0.1f;

 protected:
  void Awake() override;

 private:
  enum class Axis { X, Y, Angular };

  void StartCheckSpeed();
  engine::Routine CheckSpeedRoutine(engine::Ref<engine::Rigidbody2D> body);
  bool Checks(Axis axis) const;
  static float Read(const engine::Rigidbody2D& body, Axis axis);

  bool failAvailable_ = true;
  bool isFailed_ = false;
  engine::Ref<Result> _result;
};
