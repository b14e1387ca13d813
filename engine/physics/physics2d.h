/*
 * Declares a static front for the current runtime's physics world, so that callers need not hold a
 * world pointer. Settings, layer rules and overlap queries go through the private World() lookup,
 * while queries about one collider are passed to that collider.
 */
#pragma once

#include <cstdint>

#include "engine/physics/collider2d.h"
#include "engine/physics/contact_filter2d.h"
#include "engine/physics/physics_world.h"

namespace engine {

// The physics world of the current runtime, as static calls. Without a runtime the calls log an
// error and answer with defaults.
class Physics2D {
 public:
  // Repeats the world's constant so that the default masks below can't drift from it.
  static constexpr std::uint32_t kAllLayers = PhysicsWorld::kAllLayers;

  static Vec2 gravity();
  static void SetGravity(Vec2 value);
  static SimulationMode2D simulationMode();
  static void SetSimulationMode(SimulationMode2D mode);
  // Returns true only when a step was run; the world refuses unless it is in script mode.
  static bool Simulate(float seconds);
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float maxTranslationSpeed();
  static void SetMaxTranslationSpeed(float unitsPerStep);
  static float maxRotationSpeed();
  static void SetMaxRotationSpeed(float degreesPerStep);

  static std::uint32_t GetLayerCollisionMask(int layer);
  static void SetLayerCollisionMask(int layer, std::uint32_t mask);
  // Leaving out the last argument turns collisions off; pass false to turn them on again.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);

  static int OverlapCollider(const Collider2D& collider, const ContactFilter2D& filter,
                             ColliderList& results);
  static Collider2D* OverlapBox(Vec2 center, Vec2 size, float angleDegrees,
                                std::uint32_t layerMask = kAllLayers);
  static Collider2D* OverlapPoint(Vec2 point, std::uint32_t layerMask = kAllLayers);
  static int GetContacts(const Collider2D& collider, const ContactFilter2D& filter, ColliderList& results);
  static void SyncTransforms();

 private:
  // May return null, so check the result before use.
  static PhysicsWorld* World();
};

}  // namespace engine
