#include "game/flow/physics_controller.h"

#include <cmath>
#include <cstddef>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/physics2d.h"
#include "game/flow/physics_overrides.h"

namespace {

bool IsPhysicsLayer(int layer) { return layer >= 0 && layer < engine::Layers::kCount; }

}  // namespace

void PhysicsController::Awake() {
  runtime_ = engine::Runtime::Current();
  if (!runtime_) return;
  // After FixedUpdate in every fixed step; the world's own step does nothing in script mode.
  stepHook_ = runtime_->AddFixedStepHook([self = engine::Ref<PhysicsController>(this)] {
    if (PhysicsController* controller = self.get()) controller->OnPhysicsStep();
  });
}

void PhysicsController::OnDestroy() {
  if (runtime_ && stepHook_ > 0) runtime_->RemoveFixedStepHook(stepHook_);
  stepHook_ = -1;
}

void PhysicsController::Initialize() {
  defaultFixedDeltaTime = engine::Physics2D::fixedDeltaTime();
  _physicSpeed = 1;
  // The project's own matrix and caps are the default ones, so the first physics level of a run
  // starts from the same state as every later one.
  ResetCollisionLayers();
  ResetSpeedLimits();
}

void PhysicsController::HandlePhysicOverrides(const engine::Ref<PhysicsOverrides>& physicsOverrides) {
  ResetPhysicToDefault();
  if (PhysicsOverrides* overrides = physicsOverrides.get()) SetPhysicsOverrides(*overrides);
}

void PhysicsController::ResetPhysicToDefault() {
  SetPhysicSpeed(1);
  ResetCollisionLayers();
  ResetSpeedLimits();
}

void PhysicsController::SetPhysicsOverrides(const PhysicsOverrides& physicsOverrides) {
  const std::string where = physicsOverrides.gameObject()
                                ? "PhysicsOverrides on '" + physicsOverrides.gameObject()->Path() + "'"
                                : std::string("PhysicsOverrides");
  const float speed = physicsOverrides.GeneralPhysicSpeed;
  if (speed > 0.5f) {
    if (std::isfinite(speed)) {
      SetPhysicSpeed(speed);
    } else {
      engine::Log::Error(where + ": GeneralPhysicSpeed must be finite; the level keeps speed 1");
    }
  }
  if (physicsOverrides.maxRotationSpeed > 0)
    engine::Physics2D::SetMaxRotationSpeed(physicsOverrides.maxRotationSpeed);
  if (physicsOverrides.maxTranslationSpeed > 0)
    engine::Physics2D::SetMaxTranslationSpeed(physicsOverrides.maxTranslationSpeed);

  const auto& overrides = physicsOverrides.LayersOverrides;
  for (std::size_t i = 0; i < overrides.size(); ++i) {
    const Infrastructure::LayersOverride& o = overrides[i];
    if (!IsPhysicsLayer(o.layer1) || !IsPhysicsLayer(o.layer2)) {
      engine::Log::Error(where + ": LayersOverrides[" + std::to_string(i) + "] names layers " +
                         std::to_string(o.layer1) + " and " + std::to_string(o.layer2) +
                         ", not both in 0..31; skipped");
      continue;
    }
    engine::Physics2D::IgnoreLayerCollision(o.layer1, o.layer2, o.ignore);
  }
}

void PhysicsController::ResetCollisionLayers() {
  // Whatever the matrix said before is replaced: layer 0 meets everything, every other layer
  // meets layer 0 and itself only.
  for (int layer = 0; layer < engine::Layers::kCount; ++layer) {
    engine::Physics2D::SetLayerCollisionMask(layer, 0);
    engine::Physics2D::IgnoreLayerCollision(0, layer, false);
    engine::Physics2D::IgnoreLayerCollision(layer, layer, false);
  }
}

void PhysicsController::ResetSpeedLimits() {
  engine::Physics2D::SetMaxRotationSpeed(kDefaultMaxRotationSpeed);
  engine::Physics2D::SetMaxTranslationSpeed(kDefaultMaxTranslationSpeed);
}

void PhysicsController::SetPhysicSpeed(float value) {
  _physicSpeed = value;
  engine::Physics2D::SetFixedDeltaTime(defaultFixedDeltaTime / value);
}

void PhysicsController::OnPhysicsStep() {
  if (!isActiveAndEnabled()) return;
  if (engine::Physics2D::simulationMode() != engine::SimulationMode2D::Script) return;
  // One default step of world time per shortened fixed step: script-driven levels run faster.
  engine::Physics2D::Simulate(engine::Physics2D::fixedDeltaTime() * PhysicSpeed());
}
