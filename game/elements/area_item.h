#pragma once

#include "engine/core/math.h"

// One cell of a coverage grid.
struct AreaItem {
  engine::Bounds Bounds;
  // The current stroke has passed the cell.
  bool Completed = false;
};
