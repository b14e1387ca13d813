#pragma once

#include "engine/core/math.h"

namespace engine {

// The primary pointer: the left mouse button or the first finger (other fingers are ignored).
// Positions are logical pixels, origin bottom-left. Flags describe the current frame.
class Input {
 public:
  // Went down this frame.
  static bool PointerDown();
  // Down now (true on the frame it went down, false on the frame it was released).
  static bool PointerHeld();
  // Released this frame.
  static bool PointerUp();
  static Vec2 PointerPosition();

  // ---- fed by the platform or a script ----
  // Starts a frame: the this-frame flags clear, the held state and position stay.
  static void BeginFrame();
  // A press while held counts as a move; a move or release while not held is ignored.
  static void Press(Vec2 logical);
  static void Move(Vec2 logical);
  static void Release(Vec2 logical);
  // Releases where the pointer last was (focus lost, window left).
  static void ReleaseInPlace();
  static void Reset();
};

}  // namespace engine
