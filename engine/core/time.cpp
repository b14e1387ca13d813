/*
 * Forwards each call to whichever Runtime is current at that moment and keeps no state itself.
 * With no Runtime, the clocks and the frame number read 0, frame and fixed deltas 1/60 s, the time
 * scale 1 and the target rate 60.
 */
#include "engine/core/time.h"

#include "engine/core/runtime.h"

namespace engine {

double Time::time() { return Runtime::Current() ? Runtime::Current()->time() : 0; }
// The fallback is nonzero, so code that divides by the delta still gets a finite result.
float Time::deltaTime() { return Runtime::Current() ? Runtime::Current()->deltaTime() : 1.0f / 60.0f; }
float Time::unscaledDeltaTime() {
  return Runtime::Current() ? Runtime::Current()->unscaledDeltaTime() : 1.0f / 60.0f;
}
double Time::realtimeSinceStartup() { return Runtime::Current() ? Runtime::Current()->realTime() : 0; }
double Time::timeSinceLevelLoad() { return Runtime::Current() ? Runtime::Current()->timeSinceSceneLoad() : 0; }
float Time::fixedDeltaTime() { return Runtime::Current() ? Runtime::Current()->fixedDeltaTime() : 1.0f / 60.0f; }
// With no Runtime the value is dropped, not kept for a later one; the other setters behave the
// same way.
void Time::SetFixedDeltaTime(float seconds) {
  if (Runtime::Current()) Runtime::Current()->SetFixedDeltaTime(seconds);
}
float Time::timeScale() { return Runtime::Current() ? Runtime::Current()->timeScale() : 1.0f; }
void Time::SetTimeScale(float scale) {
  if (Runtime::Current()) Runtime::Current()->SetTimeScale(scale);
}
std::int64_t Time::frameCount() { return Runtime::Current() ? Runtime::Current()->frameCount() : 0; }
int Time::targetFrameRate() { return Runtime::Current() ? Runtime::Current()->targetFrameRate() : 60; }
void Time::SetTargetFrameRate(int fps) {
  if (Runtime::Current()) Runtime::Current()->SetTargetFrameRate(fps);
}

}  // namespace engine
