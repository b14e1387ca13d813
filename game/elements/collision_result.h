#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/result.h"

// Plays the result on its own object when its collision sensor reports a hit.
class CollisionResult : public engine::Component {
 public:
  std::string TypeName() const override { return "CollisionResult"; }

  // Editor-set.
  engine::Ref<CollisionNotifier> _collisionNotifier;

 protected:
  void Awake() override;

 private:
  void OnColliderEnter();

  engine::Ref<Result> _result;
};
