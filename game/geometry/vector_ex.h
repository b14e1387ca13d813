#pragma once

#include <cstdint>
#include <optional>

#include "engine/core/math.h"
#include "game/geometry/clipper_adapter.h"

// Conversions between world units and the integer clipping units every erasable is cut in.
class VectorEx {
 public:
  // Clipping units per world unit.
  static constexpr float float2int64 = 100000.0f;

  // The product is formed in single precision and truncated toward zero (0.7 gives 70000, where a
  // double product would give 69999). A non-finite point, or one whose product leaves the 64-bit
  // range, is refused: logged as an error, giving (0, 0).
  static PolygonCut::Point64 ToVector2i(engine::Vec2 p);
  static PolygonCut::Point64 ToVector2i(engine::Vec3 p);  // z is ignored
  // The same without the log line, for callers that refuse a whole build themselves.
  static std::optional<PolygonCut::Point64> TryToVector2i(engine::Vec2 p);

  static engine::Vec2 ToVector2f(PolygonCut::Point64 p);
  static engine::Vec3 ToVector3f(PolygonCut::Point64 p);
  static engine::Vec3 ToVector3f(engine::Vec2 p) { return {p.x, p.y, 0.0f}; }
};
