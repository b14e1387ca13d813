#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/elements/collision_notifier.h"
#include "game/elements/result.h"

// Moves a marker to every contact point its collision sensor reports and plays the result on its
// own object (once, by the result's own rule).
class TouchResult : public engine::Component {
 public:
  std::string TypeName() const override { return "TouchResult"; }

  // Editor-set.
  engine::Ref<CollisionNotifier> _collisionNotifier;
  engine::Ref<engine::GameObject> setCollisionPosTransform;

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnContactPosDetected(engine::Vec2 point);

  engine::Ref<Result> _result;
};
