#include "game/geometry/polygons_executor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/i_erasing_line.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "game/geometry/slicer.h"
#include "game/geometry/vector_ex.h"

namespace PolygonCut {

namespace {

struct EdgeKey {
  Point64 from, to;
  bool operator==(const EdgeKey&) const = default;
};
struct EdgeHash {
  size_t operator()(const EdgeKey& e) const {
    auto mix = [](uint64_t h, int64_t v) { return (h ^ static_cast<uint64_t>(v)) * 0x100000001b3ull; };
    return mix(mix(mix(mix(0xcbf29ce484222325ull, e.from.X), e.from.Y), e.to.X), e.to.Y);
  }
};
struct PointHash {
  size_t operator()(const Point64& p) const {
    return std::hash<int64_t>()(p.X) * 31 + std::hash<int64_t>()(p.Y);
  }
};

struct Box {
  int64_t minX, minY, maxX, maxY;
  bool Meets(const Box& o) const {
    return minX <= o.maxX && o.minX <= maxX && minY <= o.maxY && o.minY <= maxY;
  }
};

Box BoxOf(const Path64& path) {
  Box b{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  for (const Point64& p : path) {
    b.minX = std::min(b.minX, p.X);
    b.minY = std::min(b.minY, p.Y);
    b.maxX = std::max(b.maxX, p.X);
    b.maxY = std::max(b.maxY, p.Y);
  }
  return b;
}

int FindRoot(std::vector<int>& parent, int i) {
  while (parent[i] != i) i = parent[i] = parent[parent[i]];
  return i;
}

}  // namespace

Paths64 PolygonsExecutor::CutTouched(const Paths64& before, Paths64 simplified, const Path64& clipVerts) {
  const size_t count = simplified.size();
  if (before.size() != count) return CreateSolution(simplified, clipVerts);
  // Paths whose boxes meet, directly or through others, go together: an outer with its holes and
  // islands, and shapes that touch. Apart from those, the non-zero rule cannot join two paths.
  std::vector<Box> boxes(count);
  for (size_t i = 0; i < count; ++i) boxes[i] = BoxOf(simplified[i]);
  std::vector<int> order(count), parent(count);
  for (size_t i = 0; i < count; ++i) order[i] = parent[i] = static_cast<int>(i);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return boxes[a].minX < boxes[b].minX; });
  for (size_t i = 0; i < count; ++i) {
    const Box& bi = boxes[order[i]];
    for (size_t j = i + 1; j < count && boxes[order[j]].minX <= bi.maxX; ++j) {
      if (bi.Meets(boxes[order[j]])) parent[FindRoot(parent, order[i])] = FindRoot(parent, order[j]);
    }
  }
  // A group goes through the clipper when the stroke's box meets one of its paths or the
  // simplification changed one; the others are already the clipper's own output and stay as they are.
  const bool hasClip = clipVerts.size() >= 3;
  const Box stroke = BoxOf(clipVerts);
  std::vector<bool> touchedGroup(count, false);
  for (size_t i = 0; i < count; ++i) {
    if (simplified[i].size() != before[i].size() || (hasClip && stroke.Meets(boxes[i])))
      touchedGroup[FindRoot(parent, static_cast<int>(i))] = true;
  }
  Paths64 touched;
  for (size_t i = 0; i < count; ++i) {
    if (touchedGroup[FindRoot(parent, static_cast<int>(i))]) touched.push_back(simplified[i]);
  }
  if (touched.empty()) return simplified;
  if (touched.size() == count) return CreateSolution(simplified, clipVerts);
  // The cut of the touched groups takes the place of the first of them; the rest keep theirs.
  Paths64 cut = CreateSolution(touched, clipVerts);
  Paths64 out;
  out.reserve(count - touched.size() + cut.size());
  bool placed = false;
  for (size_t i = 0; i < count; ++i) {
    if (!touchedGroup[FindRoot(parent, static_cast<int>(i))]) {
      out.push_back(std::move(simplified[i]));
    } else if (!placed) {
      placed = true;
      for (Path64& p : cut) out.push_back(std::move(p));
    }
  }
  return out;
}

Paths64 PolygonsExecutor::BoundaryLoops(const Paths64& triangles) {
  // Each triangle is a cycle of directed edges. An edge and its reverse add nothing to the winding
  // anywhere, so cancelling such pairs and walking what is left into closed loops gives paths with
  // the triangles' winding at every point: the same shape under the non-zero rule. Clipping
  // thousands of separate triangles at once grows with the square of their number.
  std::unordered_map<EdgeKey, int, EdgeHash> edges;
  for (const Path64& t : triangles) {
    for (size_t i = 0; i < t.size(); ++i) {
      const Point64& a = t[i];
      const Point64& b = t[(i + 1) % t.size()];
      if (a == b) continue;
      auto reverse = edges.find({b, a});
      if (reverse != edges.end() && reverse->second > 0) {
        if (--reverse->second == 0) edges.erase(reverse);
      } else {
        ++edges[{a, b}];
      }
    }
  }
  std::unordered_map<Point64, std::vector<Point64>, PointHash> out;
  for (const auto& [edge, n] : edges) {
    for (int k = 0; k < n; ++k) out[edge.from].push_back(edge.to);
  }
  // Every point has as many edges in as out, so a walk from any point comes back to it.
  Paths64 loops;
  for (auto& [start, targets] : out) {
    while (!targets.empty()) {
      Path64 loop{start};
      Point64 at = start;
      for (;;) {
        auto next = out.find(at);
        if (next == out.end() || next->second.empty()) break;  // not for balanced edges; ends the walk safely
        at = next->second.back();
        next->second.pop_back();
        if (at == start) break;
        loop.push_back(at);
      }
      loops.push_back(std::move(loop));
    }
  }
  return loops;
}

void PolygonsExecutor::Init(PhysicalErasableMesh* physicalErasable, engine::PolygonCollider2D* collider,
                            const CustomRigidbodyData& customRigidbodyData,
                            std::shared_ptr<engine::Mesh> startMesh,
                            CompositeMeshComponent* compositeMeshComponent) {
  _physicalErasable = physicalErasable;
  _collider = collider;
  _customRigidbodyData = customRigidbodyData;
  _compositeMeshComponent = compositeMeshComponent;
  edgeMesh = std::move(startMesh);

  Paths64 triangles;
  if (edgeMesh) {
    std::vector<Point64> points;
    points.reserve(edgeMesh->vertices().size());
    for (const engine::Vec3& v : edgeMesh->vertices()) points.push_back(VectorEx::ToVector2i(v));
    const std::vector<int>& indices = edgeMesh->triangles();
    const int count = static_cast<int>(points.size());
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
      const int a = indices[i], b = indices[i + 1], c = indices[i + 2];
      if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) {
        engine::Log::Error("PolygonsExecutor: start mesh '" + edgeMesh->name() + "' triangle " +
                           std::to_string(i / 3) + " names a vertex it does not have; left out");
        continue;
      }
      triangles.push_back({points[a], points[b], points[c]});
    }
  }
  // Subtracting a triangle far from any level merges the triangles into the mesh's outline.
  const Path64 far = {VectorEx::ToVector2i(engine::Vec2{100, 100}),
                      VectorEx::ToVector2i(engine::Vec2{101, 101}),
                      VectorEx::ToVector2i(engine::Vec2{103, 105})};
  startSolution = CreateSolution(BoundaryLoops(triangles), far);
  lastSolution = startSolution;
  startAreaSize = std::fabs(Area(lastSolution));
}

Paths64 PolygonsExecutor::CreateSolution(const Paths64& lastSolution, const Path64& clipVerts) {
  return Difference(lastSolution, Paths64{clipVerts});
}

bool PolygonsExecutor::NeedToReset(float remainArea, float executeThreshold,
                                   bool dontResetAfterDeform) const {
  // A NaN ratio (empty start shape) is not below any threshold.
  return !wasSliced && !wasFullyErased && remainArea < executeThreshold &&
         !(dontResetAfterDeform && wasDeform);
}

bool PolygonsExecutor::ExecuteClip(const IErasingLine& erasingLine, engine::Collider2D* retainer,
                                   bool execute, bool /*isAttemptBlock*/, float executeThreshold,
                                   bool dontResetAfterDeform) {
  PhysicalErasableMesh* owner = _physicalErasable.get();
  if (!owner) return true;

  Path64 clip;
  if (const auto vertices = erasingLine.GetDefaultVertices()) {
    const engine::Vec3 position = owner->transform().position();
    clip.reserve(vertices->size());
    for (const engine::Vec3& v : *vertices) clip.push_back(VectorEx::ToVector2i(v - position));
  }
  lastSolution = CutTouched(lastSolution, SimplifyPaths(lastSolution, kSimplifyEpsilon, true), clip);
  if (!execute) return true;

  const float ratio = static_cast<float>(std::fabs(Area(lastSolution)) / startAreaSize);
  if (NeedToReset(ratio, executeThreshold, dontResetAfterDeform)) {
    lastSolution = startSolution;
    if (retainer) {
      const SliceResult result = Slicer::ExecuteWithRetainer(*owner, _collider.get(), _customRigidbodyData,
                                                             retainer, lastSolution, false);
      // What fell off here is gone from the erasable; a later reset must not drop it again.
      if (result.newPiecesCount > 0) startSolution = lastSolution;
    }
    wasDeform = false;
    return false;
  }

  const SliceResult result = Slicer::ExecuteWithRetainer(*owner, _collider.get(), _customRigidbodyData,
                                                         retainer, lastSolution, false);
  if (result.newPiecesCount >= 1) {
    wasSliced = true;
    owner->OnMeshWasSliced();
  }
  if (result.wasFullyErased && !wasSliced) {
    wasFullyErased = true;
    owner->OnMeshFullyErased();
  }
  wasDeform = true;
  return true;
}

std::pair<std::vector<engine::Ref<engine::GameObject>>, engine::Ref<engine::GameObject>>
PolygonsExecutor::ExecuteClipForHint(engine::PolygonCollider2D* hintCollider, engine::Collider2D* retainer) {
  PhysicalErasableMesh* owner = _physicalErasable.get();
  if (!owner || !hintCollider) {
    engine::Log::Error(
        "PolygonsExecutor::ExecuteClipForHint: no erasable or no hint collider; no hint piece");
    return {};
  }
  const engine::Vec3 local = hintCollider->transform().localPosition();
  Path64 hint;
  for (const engine::Vec2& p : hintCollider->points()) {
    hint.push_back(VectorEx::ToVector2i(engine::Vec2{p.x + local.x, p.y + local.y}));
  }
  lastSolution = CreateSolution(SimplifyPaths(lastSolution, kSimplifyEpsilon, true), hint);

  std::pair<std::vector<engine::Ref<engine::GameObject>>, engine::Ref<engine::GameObject>> out;
  out.first = Slicer::ExecuteWithRetainer(*owner, _collider.get(), _customRigidbodyData, retainer,
                                          lastSolution, false)
                  .newPieces;
  Paths64 hintOnly{hint};
  const SliceResult hintResult =
      Slicer::ExecuteWithRetainer(*owner, _collider.get(), _customRigidbodyData, nullptr, hintOnly, true);
  if (hintResult.newPieces.empty()) {
    engine::Log::Error("PolygonsExecutor::ExecuteClipForHint: the hint outline on '" +
                       hintCollider->gameObject()->Path() +
                       "' is too small to become a piece; no hint piece");
  } else {
    out.second = hintResult.newPieces.front();
  }
  return out;
}

}  // namespace PolygonCut
