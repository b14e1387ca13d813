#pragma once

#include "engine/core/math.h"
#include "game/level/touch_phase.h"

// The primary pointer as a touch record. Only the members the game reads exist.
struct Touch {
  TouchPhase phase = TouchPhase::Began;
  engine::Vec2 position;
  int fingerId = 0;
};

class TouchUtility {
 public:
  // The first touch this frame: began when the pointer went down, moved while it is held (also
  // when it did not move), ended on the frame it is released; otherwise the all-zero record.
  // Any index but 0 gives the all-zero record.
  static Touch GetTouch(int index);
};
