#pragma once

#include <functional>
#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/contact_filter2d.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/result.h"
#include "game/level/i_failable.h"

// A fail zone: a heavy body inside it, filtered by tags, loses the level, at once or after a hold
// time. It polls its own collider every physics step, or listens to a collision sensor.
class Fail : public engine::Component, public Infrastructure::IFailable {
 public:
  enum class FailCheckMode { ownTriggerArea = 0, notifier = 1 };

  std::string TypeName() const override { return "Fail"; }

  bool FailAvailable() const override { return failAvailable_; }
  void SetFailAvailable(bool value) override { failAvailable_ = value; }
  bool FatalFail() const override { return _fatalFail; }
  bool IsFailed() const override { return isFailed_; }
  void ActivateFailResult() override;

  bool LosingState() const { return losingState_; }
  FailCheckMode failCheckMode() const { return _failCheckMode; }

  // Editor-set.
  bool checkPuzzleTagOnly = false;
  bool checkFailTagOnly = false;
  bool _fatalFail = false;
  float _holdTimeForLosing = 0;
  // Used as it is, with no floor: a body counts when its mass is above it.
  float _overridenMassThreshold = 0;
  engine::Ref<CollisionNotifier> _collisionNotifier;

 protected:
  void Awake() override;
  void FixedUpdate() override;

 private:
  void CheckByOwnTrigger();
  void CheckByNotifier(engine::Collider2D* collider);
  void CheckLosingState(const engine::ColliderList& colliders);
  bool Qualifies(const engine::Collider2D& collider) const;
  void CheckFail();
  void OnFailed();
  engine::Routine HoldingBeforeLoss();

  bool failAvailable_ = true;
  bool isFailed_ = false;
  engine::Ref<Result> _result;
  bool losingState_ = false;
  bool IsHoldingLosingState = false;
  engine::Ref<engine::Collider2D> ownTriggerArea;
  engine::ContactFilter2D _contactFilter2D;
  engine::ColliderList _collider2Ds;
  FailCheckMode _failCheckMode = FailCheckMode::ownTriggerArea;
  std::function<void()> updateAction;
};
