#pragma once

#include "engine/core/math.h"

// Axis-aligned box of a stroke, in world units.
struct ClipBounds {
  engine::Vec2 lowerPoint;
  engine::Vec2 upperPoint;
};
