/*
 * Merges the outlines of the source colliders into one set of paths and serves path queries,
 * convex pieces and a triangle mesh from it. Outline() does the merging and caches the result, so
 * the queries here go through it and pay for a rebuild only after SourceChanged() has raised the
 * dirty flag. With several sources it runs Boundary() once per source and once more over the
 * combined paths.
 */
#include "engine/physics/composite_collider2d.h"

#include <GL/glu.h>

#include <array>
#include <deque>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/physics_internal.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

namespace {

// ---- outline union through the GLU tessellator's boundary mode ----

struct BoundaryState {
  // A deque because push_back leaves existing elements in place: the tessellator keeps the
  // pointers given out by the combine callback and passes them back to the vertex callback later.
  std::deque<std::array<GLdouble, 3>> extra;  // points the tessellator makes at crossings
  PolygonPaths out;
  GLenum error = 0;
};

void GLAPIENTRY OnBoundaryBegin(GLenum, void* data) { static_cast<BoundaryState*>(data)->out.emplace_back(); }

void GLAPIENTRY OnBoundaryVertex(void* vertex, void* data) {
  auto* v = static_cast<GLdouble*>(vertex);
  static_cast<BoundaryState*>(data)->out.back().push_back(
      {static_cast<float>(v[0]), static_cast<float>(v[1])});
}

void GLAPIENTRY OnBoundaryCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data) {
  auto* state = static_cast<BoundaryState*>(data);
  state->extra.push_back({coords[0], coords[1], 0});
  *out = state->extra.back().data();
}

void GLAPIENTRY OnBoundaryError(GLenum error, void* data) {
  auto* state = static_cast<BoundaryState*>(data);
  if (state->error == 0) state->error = error;
}

// GLU stores callbacks of different signatures under one generic pointer type, so the compiler
// cannot check them: each function's parameters must match the token it is registered with.
template <typename F>
_GLUfuncptr GluCallback(F* f) {
  return reinterpret_cast<_GLUfuncptr>(reinterpret_cast<void (*)()>(f));
}

// Outer contours counter-clockwise, holes clockwise, of the region the paths cover by `rule`.
PolygonPaths Boundary(const PolygonPaths& paths, GLdouble rule, std::string& error) {
  BoundaryState state;
  GLUtesselator* tess = gluNewTess();
  if (!tess) {
    error = "no tessellator";
    return {};
  }
  gluTessCallback(tess, GLU_TESS_BEGIN_DATA, GluCallback(OnBoundaryBegin));
  gluTessCallback(tess, GLU_TESS_VERTEX_DATA, GluCallback(OnBoundaryVertex));
  gluTessCallback(tess, GLU_TESS_COMBINE_DATA, GluCallback(OnBoundaryCombine));
  gluTessCallback(tess, GLU_TESS_ERROR_DATA, GluCallback(OnBoundaryError));
  gluTessProperty(tess, GLU_TESS_BOUNDARY_ONLY, GL_TRUE);
  gluTessProperty(tess, GLU_TESS_WINDING_RULE, rule);
  // Fixes the plane, so counter-clockwise input counts as positive winding instead of depending on
  // a normal GLU derives from the points.
  gluTessNormal(tess, 0, 0, 1);
  // The coordinates must live until the polygon is finished.
  std::vector<std::vector<std::array<GLdouble, 3>>> coords;
  coords.reserve(paths.size());
  // All points are copied before the first is handed over, since a growing vector would move them
  // and leave the tessellator with stale pointers.
  for (const auto& path : paths) {
    coords.emplace_back();
    for (Vec2 p : path) coords.back().push_back({p.x, p.y, 0});
  }
  gluTessBeginPolygon(tess, &state);
  for (auto& contour : coords) {
    if (contour.size() < 3) continue;
    gluTessBeginContour(tess);
    for (auto& c : contour) gluTessVertex(tess, c.data(), c.data());
    gluTessEndContour(tess);
  }
  gluTessEndPolygon(tess);
  gluDeleteTess(tess);
  // `error` is written only on failure, so a caller can pass one string through several calls and
  // test it at the end.
  if (state.error != 0) {
    error = reinterpret_cast<const char*>(gluErrorString(state.error));
    return {};
  }
  std::erase_if(state.out, [](const auto& p) { return p.size() < 3; });
  return state.out;
}

}  // namespace

void CompositeCollider2D::Awake() {
  // The composite moves with a body of its own object.
  if (!gameObject()->GetComponent<Rigidbody2D>()) gameObject()->AddComponent<Rigidbody2D>();
  Collider2D::Awake();
}

void CompositeCollider2D::SourceChanged() {
  outlineDirty_ = true;
  MarkGeometryDirty();
}

void CompositeCollider2D::GenerateGeometry() { SourceChanged(); }

// The flag drops before the work starts, so a failed merge is cached as an empty outline and not
// retried until SourceChanged(). The returned reference shows the cache itself, which the next
// rebuild overwrites.
const PolygonPaths& CompositeCollider2D::Outline() const {
  if (!outlineDirty_) return outline_;
  outlineDirty_ = false;
  outline_.clear();
  std::vector<PolygonPaths> sources;
  for (Collider2D* c : gameObject()->GetComponentsInChildren<Collider2D>(true)) {
    if (c == this || c->dying_ || c->composite() != this) continue;
    PolygonPaths local;
    c->GetLocalOutline(local);
    if (local.empty()) continue;
    // Into this object's local space (a source may sit on a child).
    Mat3 m = physics_detail::LocalChain(*gameObject(), *c->gameObject());
    for (auto& path : local)
      for (Vec2& p : path) p = m.TransformPoint(p);
    sources.push_back(std::move(local));
  }
  Vec2 o = offset();
  // A lone source keeps its paths as they are, with their own direction and any self-crossings.
  if (sources.size() == 1) {
    outline_ = std::move(sources.front());
  } else if (sources.size() > 1) {
    // Each source by its own even-odd fill, then the union of all of them.
    PolygonPaths oriented;
    std::string error;
    // The first pass makes outer contours count +1 and holes -1. Where two sources overlap the sum
    // is 2, which the positive rule keeps and even-odd would cut out. A hole sums to 1 - 1 = 0 and
    // stays open, unless another source covers it and brings it to 1.
    for (const auto& src : sources) {
      PolygonPaths b = Boundary(src, GLU_TESS_WINDING_ODD, error);
      oriented.insert(oriented.end(), b.begin(), b.end());
    }
    if (error.empty()) outline_ = Boundary(oriented, GLU_TESS_WINDING_POSITIVE, error);
    if (!error.empty()) {
      Log::Error(Describe() + ": outlines could not be merged (" + error + ")");
      outline_.clear();
    }
  }
  // The composite's own offset comes on top of the offsets already in the source outlines: (1, 0)
  // on a source of the same object and (0, 2) here shift its points by (1, 2).
  for (auto& path : outline_)
    for (Vec2& p : path) p += o;
  return outline_;
}

int CompositeCollider2D::pathCount() const { return static_cast<int>(Outline().size()); }

const std::vector<Vec2>& CompositeCollider2D::GetPath(int index) const {
  static const std::vector<Vec2> empty;
  const PolygonPaths& o = Outline();
  if (index < 0 || index >= static_cast<int>(o.size())) return empty;
  return o[static_cast<size_t>(index)];
}

int CompositeCollider2D::pointCount() const {
  int n = 0;
  for (const auto& p : Outline()) n += static_cast<int>(p.size());
  return n;
}

void CompositeCollider2D::GetLocalOutline(PolygonPaths& out) const {
  const PolygonPaths& o = Outline();
  out.insert(out.end(), o.begin(), o.end());
}

void CompositeCollider2D::BuildLocalGeometry(ColliderGeometry& out) const { DecomposeInto(Outline(), out); }

std::optional<ColliderMesh> CompositeCollider2D::CreateMesh(bool useBodyPosition,
                                                            bool useBodyRotation) const {
  const PolygonPaths& outline = Outline();
  if (outline.empty()) return std::nullopt;
  Triangulation t = Triangulate(outline);
  if (!t.error.empty()) {
    Log::Error(Describe() + ": mesh could not be triangulated (" + t.error + ")");
    return std::nullopt;
  }
  if (t.indices.empty()) return std::nullopt;
  // Local space -> the body's frame, then the body's rotation and position as asked.
  const GameObject& frame = FrameObject();
  Mat3 m = physics_detail::PlacementUnder(frame, *gameObject());
  Vec3 pos = frame.transform().position();
  Mat3 pose = Mat3::TRS(useBodyPosition ? pos.xy() : Vec2{},
                        useBodyRotation ? frame.transform().rotation() : 0, {1, 1});
  // The placement under the body applies first, then the pose. For a body at (10, 0) turned a
  // quarter counter-clockwise, a vertex at (1, 0) in its frame becomes (10, 1) with both flags,
  // (11, 0) with position only and (0, 1) with rotation only.
  m = pose * m;
  ColliderMesh mesh;
  mesh.vertices.reserve(t.vertices.size());
  for (Vec2 v : t.vertices) mesh.vertices.emplace_back(m.TransformPoint(v), 0.0f);
  mesh.triangles = std::move(t.indices);
  return mesh;
}

}  // namespace engine
