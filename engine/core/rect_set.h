#pragma once

#include <span>
#include <vector>

#include "engine/core/math.h"

namespace engine {

// Sets of whole-pixel rectangles, for passes that draw only where something can show.

// Rectangles that cover exactly what `rects` cover, no two sharing a pixel, in bands from the
// bottom up; a band that spans the same columns as the one below it extends it. Empty input
// rectangles are dropped. Drawing each result once draws every covered pixel once.
std::vector<Rect> DisjointUnion(std::span<const Rect> rects);

// The smallest rectangle around every non-empty one of `rects`; empty when there is none.
Rect BoundingRect(std::span<const Rect> rects);
Rect BoundingRect(Rect a, Rect b);

}  // namespace engine
