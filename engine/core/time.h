#pragma once

#include <cstdint>

namespace engine {

// Frame timing as the game reads it. Backed by the current Runtime's clock.
class Time {
 public:
  // Scaled game time at the start of this frame, in seconds.
  static double time();
  // Scaled frame delta.
  static float deltaTime();
  static float unscaledDeltaTime();
  // Real time since start-up (on the fixed clock, 1/60 s a frame).
  static double realtimeSinceStartup();
  // Scaled game time since the current scene finished loading.
  static double timeSinceLevelLoad();
  static float fixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  static float timeScale();
  static void SetTimeScale(float scale);
  // Frame number, starting at 0; shared by input scripts, the SDK log and tests.
  static std::int64_t frameCount();
  static int targetFrameRate();
  static void SetTargetFrameRate(int fps);
};

}  // namespace engine
