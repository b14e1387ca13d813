/*
 * Places 20 vertices around a touch point or along a move and keeps them in two forms, world units
 * for the mesh and clipping units for the cut. Both builders get their vertices from OutlineVertex
 * and hand them to SetOutline, which replaces the two forms together or not at all. BuildLine
 * carries the start of a too short move over to its next call, while BuildPoint drops it. GetMesh
 * triangulates whichever outline is current.
 */
#include "game/geometry/physic_line_builder.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "game/geometry/triangulate.h"
#include "game/geometry/vector_ex.h"

namespace {

std::string PointText(engine::Vec2 p) { return "(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")"; }

// Squared distance of p from the segment a-b.
float SegmentDistanceSquared(engine::Vec2 p, engine::Vec2 a, engine::Vec2 b) {
  const engine::Vec2 ab = b - a;
  const float len2 = ab.SqrLength();
  // Coinciding ends give t = 0, so the result is the distance to a and nothing is divided by zero.
  float t = len2 > 0.0f ? engine::Vec2::Dot(p - a, ab) / len2 : 0.0f;
  t = std::clamp(t, 0.0f, 1.0f);
  return (p - (a + ab * t)).SqrLength();
}

}  // namespace

// Entry k belongs to outline vertex k, so the order has to match the angles in OutlineVertex.
// Entry 5 moves the leftmost vertex 0.33 to the right and entry 15 the rightmost 0.3 to the left,
// which makes the outline narrower than the base circle.
const std::array<engine::Vec2, 20> PhysicLineBuilder::SuitablePosForEllipse::points = {{
    {-0.1f, 0.06f}, {0.0f, 0.03f},  {0.0f, 0.04f},  {0.1f, 0.0f},   {0.2f, 0.0f},
    {0.33f, 0.0f},  {0.45f, 0.0f},  {0.45f, 0.0f},  {0.42f, 0.0f},  {0.25f, -0.07f},
    {0.1f, -0.08f}, {0.0f, -0.09f}, {0.0f, -0.03f}, {-0.08f, 0.0f}, {-0.2f, 0.0f},
    {-0.3f, 0.0f},  {-0.38f, 0.0f}, {-0.39f, 0.0f}, {-0.3f, 0.06f}, {-0.2f, 0.08f},
}};

// Needs two different points, as equal ones make m zero and the fields NaN. A move from (0, 0) up
// to (0, 2) gives a = -1, b = 0, c = 0 and an angle of 90.
PhysicLineBuilder::TouchLineOverlapCheck::TouchLineOverlapCheck(engine::Vec2 p1, engine::Vec2 p2) {
  const engine::Vec2 d = p2 - p1;
  const float m = d.Length();
  a = -d.y / m;
  b = d.x / m;
  c = -(p1.x * a + p1.y * b);
  angle = std::atan2(-a, b) * 57.29578f;
}

float PhysicLineBuilder::TouchLineOverlapCheck::GetDistance(engine::Vec2 p) const {
  return std::fabs(c + (p.x * a + p.y * b));
}

PhysicLineBuilder::PhysicLineBuilder()
    : verticesDefault(std::make_shared<const std::vector<engine::Vec3>>()),
      vertices(std::make_shared<const std::vector<PolygonCut::Point64>>()) {}

engine::Vec2 PhysicLineBuilder::SetSuitablePos(engine::Vec2 pos, int index) {
  // The % operator keeps the sign of a negative index, so the second step lifts it back into the
  // table: -1 becomes 19.
  const int k = ((index % segmentCount) + segmentCount) % segmentCount;
  return pos + SuitablePosForEllipse::points[static_cast<size_t>(k)];
}

engine::Vec2 PhysicLineBuilder::OutlineVertex(engine::Vec2 center, int k) const {
  // Vertex 0 lies straight below the centre and k runs clockwise: 5 is left, 10 above, 15 right.
  const float theta = static_cast<float>(k * -18 - 90) * 0.017453292f;
  const float r = diameter * 0.5f;
  const engine::Vec2 onCircle{center.x + r * std::cos(theta), center.y + r * std::sin(theta)};
  return SetSuitablePos(onCircle, k);
}

bool PhysicLineBuilder::SetOutline(const std::array<engine::Vec2, segmentCount>& points,
                                   const char* operation) {
  auto world = std::make_shared<std::vector<engine::Vec3>>();
  auto clip = std::make_shared<std::vector<PolygonCut::Point64>>();
  world->reserve(segmentCount);
  clip->reserve(segmentCount);
  for (const engine::Vec2& p : points) {
    std::optional<PolygonCut::Point64> q = VectorEx::TryToVector2i(p);
    if (!q) {
      engine::Log::Error(std::string("PhysicLineBuilder::") + operation + ": outline vertex " + PointText(p) +
                         " has no clipping-unit form; outline left unchanged");
      return false;
    }
    world->push_back({p, 0.0f});
    clip->push_back(*q);
  }
  // Reached only once every vertex has converted, so both arrays keep the same count and order.
  verticesDefault = std::move(world);
  vertices = std::move(clip);
  return true;
}

void PhysicLineBuilder::BuildPoint(engine::Vec2 center) {
  if (!engine::IsFinite(center)) {
    engine::Log::Error("PhysicLineBuilder::BuildPoint: centre " + PointText(center) +
                       " is not finite; outline left unchanged");
    return;
  }
  savedStartPoint.reset();
  std::array<engine::Vec2, segmentCount> points;
  for (int k = 0; k < segmentCount; ++k) points[static_cast<size_t>(k)] = OutlineVertex(center, k);
  SetOutline(points, "BuildPoint");
}

void PhysicLineBuilder::BuildLine(engine::Vec2 start, engine::Vec2 end) {
  if (!engine::IsFinite(start) || !engine::IsFinite(end)) {
    engine::Log::Error("PhysicLineBuilder::BuildLine: move " + PointText(start) + " to " + PointText(end) +
                       " is not finite; outline left unchanged");
    return;
  }
  // A saved start wins over the given one, so small steps add up. Two steps of 0.06 in one
  // direction: the first only saves its start, the second measures 0.12 from there and builds.
  const engine::Vec2 s = savedStartPoint.value_or(start);
  const engine::Vec2 d = end - s;
  // Short moves accumulate: the start stays saved until the finger is more than 0.1 away from it.
  if (d.SqrLength() <= 0.01f) {
    savedStartPoint = s;
    return;
  }

  const TouchLineOverlapCheck line(s, end);
  // A NaN angle must not reach the integer cast below, where the conversion would be undefined.
  if (!std::isfinite(line.angle) || !std::isfinite(line.c)) {
    engine::Log::Error("PhysicLineBuilder::BuildLine: move " + PointText(s) + " to " + PointText(end) +
                       " is too long to measure; outline left unchanged");
    return;
  }
  // Direction on the 18-degree grid of the outline, halves to even.
  const int n = static_cast<int>(std::nearbyint(line.angle / 18.0f));

  std::array<engine::Vec2, segmentCount> points;
  size_t out = 0;
  // With n from -10 to 10 the added 21 and 11 keep both index sums at 0 or more. A move to the
  // right has n = 0 and takes vertices 0 to 9, bottom over left, at the start, then 10 to 19, top
  // over right, at the end.
  for (int i = -1; i <= 8; ++i) points[out++] = OutlineVertex(s, (i - n + 21) % segmentCount);
  for (int i = -1; i <= 8; ++i) points[out++] = OutlineVertex(end, (i - n + 11) % segmentCount);
  // A refused outline leaves touchLine and any saved start as they were, so the next move is still
  // measured from that start.
  if (!SetOutline(points, "BuildLine")) return;
  touchLine = line;
  savedStartPoint.reset();
}

const OutlineMesh& PhysicLineBuilder::GetMesh() {
  mesh.Clear();
  mesh.vertices = *verticesDefault;
  // Triangulates the world-unit outline; the next call overwrites the mesh that callers hold by
  // reference.
  mesh.triangles = Triangulate::Execute(mesh.vertices, false);
  return mesh;
}

// Nothing sets the touch points or the phase, so these two describe the stroke circle at the origin.
ClipBounds PhysicLineBuilder::GetBounds() const {
  const float r = radius();
  engine::Vec2 lo = currentTouchPoint, hi = currentTouchPoint;
  if (touchPhase != TouchPhase::Began) {
    lo = {std::min(lo.x, previousTouchPoint.x), std::min(lo.y, previousTouchPoint.y)};
    hi = {std::max(hi.x, previousTouchPoint.x), std::max(hi.y, previousTouchPoint.y)};
  }
  return {{lo.x - r, lo.y - r}, {hi.x + r, hi.y + r}};
}

bool PhysicLineBuilder::CheckBlockOverlapping(engine::Vec2 p, float size) const {
  const engine::Vec2 from = touchPhase == TouchPhase::Began ? currentTouchPoint : previousTouchPoint;
  const float reach = radius() + size;
  return SegmentDistanceSquared(p, from, currentTouchPoint) <= reach * reach;
}
