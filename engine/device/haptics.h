#pragma once

namespace engine {

// Haptic feedback. A desktop has no actuator: each impact is counted and logged instead.
class Haptics {
 public:
  static void LightImpact();
  static int LightImpactCount();
  static void ResetCount();
};

}  // namespace engine
