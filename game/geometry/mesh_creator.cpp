/*
 * Turns the outlines of a polygon collider into a textured mesh. GenerateMesh copies the paths
 * into a second polygon collider that feeds a composite, takes the composite's triangles, and has
 * calcUV map the picture onto them. One mesh object is refilled at every call. The source box is
 * kept between calls, so a call without overrideSourceBounds maps against the box from before.
 */
#include "game/geometry/mesh_creator.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

void MeshCreator::GenerateMesh(engine::MeshRenderer* meshRenderer, engine::MeshFilter* meshFilter,
                               engine::PolygonCollider2D* collider2D,
                               engine::PolygonCollider2D* compositePolygonCollider2D,
                               engine::CompositeCollider2D* compositeCollider2D,
                               engine::SpriteRenderer* spriteRenderer, bool overrideSourceBounds) {
  if (!meshRenderer || !meshFilter || !collider2D || !compositePolygonCollider2D || !compositeCollider2D) {
    engine::Log::Error("MeshCreator::GenerateMesh: a collider or the mesh holder is missing; mesh not built");
    return;
  }
  // The mesh is handed to the filter only on the first call, so one creator serves one mesh
  // filter.
  if (!inited) {
    _mesh = std::make_shared<engine::Mesh>(meshFilter->gameObject()->Path());
    meshFilter->SetSharedMesh(_mesh);
    inited = true;
  }
  // Emptied before the early returns below, so that a failed build leaves no old shape showing.
  _mesh->Clear();

  if (collider2D->pathCount() == 0) {
    // Nothing left: not drawn and no longer colliding, for good.
    compositePolygonCollider2D->SetEnabled(false);
    collider2D->SetEnabled(false);
    compositeCollider2D->SetEnabled(false);
    return;
  }

  // Taken out of the composite while its paths are replaced one by one, and put back before
  // CreateMesh needs the full set.
  compositePolygonCollider2D->SetUsedByComposite(false);
  compositePolygonCollider2D->SetPathCount(collider2D->pathCount());
  for (int i = 0; i < collider2D->pathCount(); ++i)
    compositePolygonCollider2D->SetPath(i, collider2D->GetPath(i));
  compositePolygonCollider2D->SetUsedByComposite(true);

  std::optional<engine::ColliderMesh> generated =
      compositeCollider2D->CreateMesh(/*useBodyPosition=*/false, /*useBodyRotation=*/true);
  if (!generated) return;

  _mesh->SetVertices(std::move(generated->vertices));
  _mesh->SetTriangles(std::move(generated->triangles));

  const engine::Vec3 pictureSize = spriteRenderer ? spriteRenderer->bounds().size() : engine::Vec3{};
  // Sized by the picture, not the remaining vertices, so cutting pieces away does not shrink the
  // box. It must be set before the renderer's bounds are read below.
  _mesh->SetBounds(engine::Bounds({0, 0, 0}, pictureSize));
  if (overrideSourceBounds) _sourceBounds = meshRenderer->bounds();

  if (!spriteRenderer) {
    engine::Log::Error("MeshCreator::GenerateMesh on '" + meshFilter->gameObject()->Path() +
                       "': no picture to map; texture coordinates left empty");
    return;
  }
  _mesh->SetUVs(calcUV(_mesh->vertices(), spriteRenderer, spriteRenderer->transform(), _sourceBounds));
}

std::vector<engine::Vec2> MeshCreator::calcUV(const std::vector<engine::Vec3>& vertices,
                                              const engine::SpriteRenderer* /*sRend*/,
                                              const engine::Transform& sTransform,
                                              const engine::Bounds& bounds) {
  const engine::Vec3 e = bounds.extents;
  const engine::Vec3 c = bounds.center;
  // The box's lower left corner and size are brought into the picture's local space, where the
  // vertices are measured. For a box centred on an unrotated picture at the origin, with extents
  // (2, 1) and scale 2, o is (-1, -0.5) and s is (2, 1), so vertex (0, 0) maps to (0.5, 0.5) and
  // (1, 0.5) to (1, 1).
  const engine::Vec3 o = sTransform.InverseTransformPoint({c.x - e.x, c.y - e.y, 0});
  const engine::Vec3 k = sTransform.localScale();
  const engine::Vec2 s{(e.x + e.x) / k.x, (e.y + e.y) / k.y};
  std::vector<engine::Vec2> uv(vertices.size());
  if (!(s.x != 0 && s.y != 0 && engine::IsFinite(s) && engine::IsFinite(o))) {
    // A box with no extent would divide by zero and draw garbage.
    engine::Log::Error(
        "MeshCreator::calcUV on '" + sTransform.gameObject()->Path() +
        "': the source bounds or the picture's scale have no extent; texture coordinates set to 0");
    return uv;
  }
  for (size_t i = 0; i < vertices.size(); ++i) {
    uv[i] = {(vertices[i].x - o.x) / s.x, (vertices[i].y - o.y) / s.y};
  }
  return uv;
}
