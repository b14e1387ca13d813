#include "game/geometry/polygons_executor.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/monotone_triangulation.h"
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

// ---- cutting a long ring near the stroke only ----

constexpr size_t kLocalCutMinVertices = 64;
// Beyond this the exact integer tests below could overflow; such shapes go to the clipper whole.
constexpr int64_t kLocalCutMaxCoordinate = int64_t{1} << 40;

Box Grown(Box a, const Box& b) {
  return {std::min(a.minX, b.minX), std::min(a.minY, b.minY), std::max(a.maxX, b.maxX),
          std::max(a.maxY, b.maxY)};
}

Box EdgeBox(const Point64& a, const Point64& b) {
  return {std::min(a.X, b.X), std::min(a.Y, b.Y), std::max(a.X, b.X), std::max(a.Y, b.Y)};
}

__int128 Cross(const Point64& o, const Point64& a, const Point64& b) {
  return static_cast<__int128>(a.X - o.X) * (b.Y - o.Y) - static_cast<__int128>(a.Y - o.Y) * (b.X - o.X);
}

// Boxes of the edges of `simplified` that `before` did not have: the simplification made them, so
// unlike the rest they may cross other edges. False when `simplified` is not a subsequence.
bool NewEdgeBoxes(const Path64& before, const Path64& simplified, Box& window) {
  const size_t n = simplified.size();
  std::vector<size_t> at(n);
  size_t j = 0;
  for (size_t k = 0; k < n; ++k) {
    while (j < before.size() && !(before[j] == simplified[k])) ++j;
    if (j == before.size()) return false;
    at[k] = j++;
  }
  for (size_t k = 0; k < n; ++k) {
    const size_t next = (k + 1) % n;
    const bool kept = next == 0 ? (at[k] == before.size() - 1 && at[0] == 0) : at[next] == at[k] + 1;
    if (!kept) window = Grown(window, EdgeBox(simplified[k], simplified[next]));
  }
  return true;
}

// Winding number of t about the ring's vertices from..to (cyclic) closed by the edge to -> from.
int Winding(const Point64& t, const Path64& ring, size_t from, size_t to) {
  const size_t n = ring.size();
  int w = 0;
  auto edge = [&](const Point64& u, const Point64& v) {
    if (u.Y <= t.Y) {
      if (v.Y > t.Y && Cross(u, v, t) > 0) ++w;
    } else if (v.Y <= t.Y && Cross(u, v, t) < 0) {
      --w;
    }
  };
  for (size_t i = from; i != to; i = (i + 1) % n) edge(ring[i], ring[(i + 1) % n]);
  edge(ring[to], ring[from]);
  return w;
}

// One ring's stand-in: every stretch of edges whose boxes miss the window becomes one straight
// shortcut that misses it too. Returns false where a stretch winds round the window.
struct Proxy {
  Path64 path;
  std::vector<size_t> shortcutTo;  // ring index a shortcut from here lands on, or SIZE_MAX
};

bool MakeProxy(const Path64& ring, const Box& window, Proxy& proxy, size_t& nearEdges) {
  const size_t n = ring.size();
  proxy.path.clear();
  proxy.shortcutTo.assign(n, SIZE_MAX);
  std::vector<char> keep(n, 0);
  for (size_t i = 0; i < n; ++i) {
    if (EdgeBox(ring[i], ring[(i + 1) % n]).Meets(window)) {
      keep[i] = keep[(i + 1) % n] = 1;
      ++nearEdges;
    }
  }
  if (n < kLocalCutMinVertices) {
    proxy.path = ring;
    return true;
  }
  if (std::find(keep.begin(), keep.end(), 1) == keep.end()) {
    for (size_t k = 0; k < 8; ++k) keep[k * n / 8] = 1;
  }
  std::vector<size_t> kept;
  for (size_t i = 0; i < n; ++i)
    if (keep[i]) kept.push_back(i);
  std::vector<std::pair<size_t, size_t>> work;  // (from, edges up to the next kept vertex)
  for (size_t k = 0; k < kept.size(); ++k) {
    const size_t from = kept[k], to = kept[(k + 1) % kept.size()];
    work.emplace_back(from, (to + n - from) % n);
  }
  while (!work.empty()) {
    const auto [from, gap] = work.back();
    work.pop_back();
    if (gap < 2) continue;
    const size_t to = (from + gap) % n;
    if (!EdgeBox(ring[from], ring[to]).Meets(window)) {
      proxy.shortcutTo[from] = to;
    } else {
      const size_t half = gap / 2;
      work.emplace_back(from, half);
      work.emplace_back((from + half) % n, gap - half);
    }
  }
  // The stretch and its shortcut bound a lobe outside the window; one winding round it would
  // change what the window holds.
  const Point64 probe{window.minX, window.minY};
  const size_t first = kept.front();
  size_t i = first;
  do {
    proxy.path.push_back(ring[i]);
    const size_t to = proxy.shortcutTo[i];
    if (to == SIZE_MAX) {
      i = (i + 1) % n;
    } else {
      if (Winding(probe, ring, i, to) != 0) return false;
      i = to;
    }
  } while (i != first);
  return true;
}

// The group's paths (the clipper's own output but for the edges inside `window`, which holds the
// stroke's box) minus clip, with the clipper given only their stand-ins: outside the window nothing
// can change, so the stretches go back in place of their shortcuts afterwards. Nothing is returned
// where that cannot be made sure of: a shortcut the clipper split or turned, stand-ins that overlap
// themselves, or too little to gain.
std::optional<Paths64> LocalCut(const Paths64& group, const Path64& clip, const Box& window) {
  size_t total = 0, nearEdges = 0;
  for (const Path64& ring : group) {
    total += ring.size();
    for (const Point64& p : ring) {
      if (p.X > kLocalCutMaxCoordinate || p.X < -kLocalCutMaxCoordinate || p.Y > kLocalCutMaxCoordinate ||
          p.Y < -kLocalCutMaxCoordinate)
        return std::nullopt;
    }
  }
  if (total < kLocalCutMinVertices) return std::nullopt;
  std::vector<Proxy> proxies(group.size());
  Paths64 stand;
  std::unordered_map<EdgeKey, std::pair<size_t, size_t>, EdgeHash> shortcuts;  // -> (ring, from)
  for (size_t r = 0; r < group.size(); ++r) {
    if (!MakeProxy(group[r], window, proxies[r], nearEdges)) return std::nullopt;
    for (size_t i = 0; i < group[r].size(); ++i) {
      const size_t to = proxies[r].shortcutTo[i];
      if (to != SIZE_MAX && !shortcuts.emplace(EdgeKey{group[r][i], group[r][to]}, std::pair{r, i}).second)
        return std::nullopt;
    }
    stand.push_back(proxies[r].path);
  }
  if (nearEdges * 2 > total || shortcuts.empty()) return std::nullopt;  // most of it is near: no gain
  // Stand-ins covering anything twice (or wound the wrong way) would be filled differently from
  // the shape itself; their own union shows it, as its area then differs from theirs.
  if (Area(Difference(stand, {})) != Area(stand)) return std::nullopt;

  const Paths64 cut = Difference(stand, {clip});
  Paths64 out;
  out.reserve(cut.size());
  size_t restored = 0;
  std::vector<std::vector<char>> used(group.size());
  for (size_t r = 0; r < group.size(); ++r) used[r].assign(group[r].size(), 0);
  for (const Path64& path : cut) {
    Path64 spliced;
    spliced.reserve(path.size());
    for (size_t j = 0; j < path.size(); ++j) {
      const Point64& a = path[j];
      const Point64& b = path[(j + 1) % path.size()];
      spliced.push_back(a);
      if (auto it = shortcuts.find(EdgeKey{a, b}); it != shortcuts.end()) {
        const auto [r, from] = it->second;
        if (used[r][from]) return std::nullopt;
        used[r][from] = 1;
        ++restored;
        const Path64& ring = group[r];
        const size_t to = proxies[r].shortcutTo[from];
        for (size_t k = (from + 1) % ring.size(); k != to; k = (k + 1) % ring.size())
          spliced.push_back(ring[k]);
      } else if (shortcuts.count(EdgeKey{b, a})) {
        return std::nullopt;
      }
    }
    out.push_back(std::move(spliced));
  }
  if (restored != shortcuts.size()) return std::nullopt;
  return out;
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
  const Box stroke = hasClip ? BoxOf(clipVerts) : Box{INT64_MAX, INT64_MAX, INT64_MIN, INT64_MIN};
  std::vector<bool> touchedGroup(count, false);
  for (size_t i = 0; i < count; ++i) {
    const int root = FindRoot(parent, static_cast<int>(i));
    if (simplified[i].size() != before[i].size() || stroke.Meets(boxes[i])) touchedGroup[root] = true;
  }
  // Each touched group is cut near the stroke only where it can be; the rest of the touched paths
  // go to the clipper together.
  std::vector<std::vector<size_t>> groupPaths(count);
  for (size_t i = 0; i < count; ++i) groupPaths[FindRoot(parent, static_cast<int>(i))].push_back(i);
  std::vector<std::optional<Paths64>> local(count);  // by group root
  for (size_t root = 0; root < count; ++root) {
    if (!touchedGroup[root] || groupPaths[root].empty()) continue;
    Box window = stroke;
    Paths64 group;
    bool known = true;
    for (size_t i : groupPaths[root]) {
      known = known && NewEdgeBoxes(before[i], simplified[i], window);
      group.push_back(simplified[i]);
    }
    if (known) local[root] = LocalCut(group, clipVerts, window);
  }
  Paths64 touched;
  for (size_t i = 0; i < count; ++i) {
    const int root = FindRoot(parent, static_cast<int>(i));
    if (touchedGroup[root] && !local[root]) touched.push_back(simplified[i]);
  }
  bool anyLocal = false;
  for (const auto& l : local) anyLocal = anyLocal || l.has_value();
  if (touched.empty() && !anyLocal) return simplified;
  if (touched.size() == count) return CreateSolution(simplified, clipVerts);
  // The cut of the touched groups takes the place of the first of them; the rest keep theirs.
  Paths64 cut = touched.empty() ? Paths64{} : CreateSolution(touched, clipVerts);
  Paths64 out;
  out.reserve(count + cut.size());
  bool placed = false;
  for (size_t i = 0; i < count; ++i) {
    if (!touchedGroup[FindRoot(parent, static_cast<int>(i))]) {
      out.push_back(std::move(simplified[i]));
    } else if (const int root = FindRoot(parent, static_cast<int>(i)); local[root]) {
      // A group's cut takes the place of its first path.
      if (groupPaths[root].front() == i)
        for (Path64& p : *local[root]) out.push_back(std::move(p));
    } else if (!placed) {
      placed = true;
      for (Path64& p : cut) out.push_back(std::move(p));
    }
  }
  return out;
}

Paths64 PolygonsExecutor::MergedOutline(const Paths64& loops, const Path64& clipVerts) {
  // One simple counter-clockwise loop that the clip misses is already what the clipper would give
  // back, and the clipper's merging is quadratic on long jagged outlines.
  if (loops.size() == 1 && loops[0].size() >= 3 && !BoxOf(loops[0]).Meets(BoxOf(clipVerts)) &&
      Area(loops[0]) > 0) {
    constexpr int64_t kExact = int64_t{1} << 25;
    std::vector<std::vector<engine::Vec2d>> rings(1);
    bool exact = true;
    for (size_t i = 0; i < loops[0].size(); ++i) {
      const Point64& p = loops[0][i];
      exact = exact && !(p == loops[0][(i + 1) % loops[0].size()]);
      exact = exact && p.X < kExact && p.X > -kExact && p.Y < kExact && p.Y > -kExact;
      rings[0].push_back({static_cast<double>(p.X), static_cast<double>(p.Y)});
    }
    if (exact && engine::RingsAreSimple(rings)) return loops;
  }
  return CreateSolution(loops, clipVerts);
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
  startSolution = MergedOutline(BoundaryLoops(triangles), far);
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
