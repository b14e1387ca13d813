#include "game/geometry/vector_ex.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace {

// 2^63 is exact in single precision; every float below it in magnitude fits an int64.
constexpr float kInt64Limit = 9223372036854775808.0f;

std::optional<int64_t> ToClipUnits(float v) {
  // Kept in a float variable so the product is rounded to single precision before truncation.
  const float scaled = v * VectorEx::float2int64;
  if (!std::isfinite(scaled) || scaled >= kInt64Limit || scaled < -kInt64Limit) return std::nullopt;
  return static_cast<int64_t>(scaled);
}

}  // namespace

std::optional<PolygonCut::Point64> VectorEx::TryToVector2i(engine::Vec2 p) {
  std::optional<int64_t> x = ToClipUnits(p.x);
  std::optional<int64_t> y = ToClipUnits(p.y);
  if (!x || !y) return std::nullopt;
  return PolygonCut::Point64{*x, *y};
}

PolygonCut::Point64 VectorEx::ToVector2i(engine::Vec2 p) {
  if (std::optional<PolygonCut::Point64> q = TryToVector2i(p)) return *q;
  engine::Log::Error("VectorEx::ToVector2i: point (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                     ") cannot be converted to clipping units; using (0, 0)");
  return {};
}

PolygonCut::Point64 VectorEx::ToVector2i(engine::Vec3 p) { return ToVector2i(p.xy()); }

engine::Vec2 VectorEx::ToVector2f(PolygonCut::Point64 p) {
  return {static_cast<float>(p.X) / float2int64, static_cast<float>(p.Y) / float2int64};
}

engine::Vec3 VectorEx::ToVector3f(PolygonCut::Point64 p) { return {ToVector2f(p), 0.0f}; }
