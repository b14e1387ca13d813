#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/di/container.h"
#include "game/flow/physics_overrides.h"

namespace engine {
class Runtime;
}

// Tunes the physics engine for a physics level and puts it back into the game's default state
// when the level ends. The default is also the project's own state from Initialize on, so levels
// behave the same in any play order. Steps the world itself when physics is script-driven.
class PhysicsController : public engine::Component, public engine::di::IInitializable {
 public:
  static constexpr float kDefaultMaxRotationSpeed = 360;     // degrees per step
  static constexpr float kDefaultMaxTranslationSpeed = 100;  // units per step

  std::string TypeName() const override { return "PhysicsController"; }

  // Records the fixed step in force as the step of every reset and puts the collision matrix and
  // speed caps into their default state.
  void Initialize() override;
  // Starts from the default, then applies `physicsOverrides` unless it is missing or destroyed.
  void HandlePhysicOverrides(const engine::Ref<PhysicsOverrides>& physicsOverrides);
  void ResetPhysicToDefault();

  // The physics speed in force: 1 unless a physics level set its own.
  float PhysicSpeed() const { return _physicSpeed; }
  // The step Initialize recorded; the step of every reset.
  float DefaultFixedDeltaTime() const { return defaultFixedDeltaTime; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetPhysicsOverrides(const PhysicsOverrides& physicsOverrides);
  void ResetCollisionLayers();
  void ResetSpeedLimits();
  // Also shortens (or lengthens) the fixed step, so a faster level takes more steps per second.
  void SetPhysicSpeed(float value);
  void OnPhysicsStep();

  float _physicSpeed = 1;
  float defaultFixedDeltaTime = 1.0f / 60.0f;

  engine::Runtime* runtime_ = nullptr;
  int stepHook_ = -1;
};
