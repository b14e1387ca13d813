/*
 * Walks the remaining regions once, in list order, and deals each to the main collider, to a piece
 * made earlier in the walk, to a new piece, or to nothing. ExecuteWithRetainer drives the pass: it
 * sets the shared `offset` that both overlap tests read, then has CreatePieceObject and
 * CreateMeshObject build each region that falls. The list of colliders grows during the walk, so
 * the order of the regions affects the result. Meshes are built and `solutions` is trimmed only
 * after the last region.
 */
#include "game/geometry/slicer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/composite_mesh_component.h"
#include "game/geometry/mass_multiplier.h"
#include "game/geometry/physical_erasable_mesh.h"
#include "game/geometry/sliced_object.h"
#include "game/geometry/vector_ex.h"

namespace PolygonCut {

// Static, so it keeps the position of the latest pass; the overlap tests are only meaningful once
// ExecuteWithRetainer has set it for the current source.
engine::Vec2 Slicer::offset;

namespace {

std::vector<engine::Vec2> ToWorldUnits(const Path64& path) {
  std::vector<engine::Vec2> points;
  points.reserve(path.size());
  for (const Point64& p : path) points.push_back(VectorEx::ToVector2f(p));
  return points;
}

// The old path count is the index of the new last path, so it has to be read before the collider
// is grown.
void AppendPath(engine::PolygonCollider2D& collider, const std::vector<engine::Vec2>& points) {
  const int index = collider.pathCount();
  collider.SetPathCount(index + 1);
  collider.SetPath(index, points);
}

}  // namespace

SliceResult Slicer::ExecuteWithRetainer(PhysicalErasableMesh& source, engine::PolygonCollider2D* mainCollider,
                                        const CustomRigidbodyData& customRigidbodyData,
                                        engine::Collider2D* retainer, Paths64& solutions, bool isHint) {
  SliceResult result;
  // This exit leaves `solutions` untouched and wasFullyErased false, unlike the empty case below,
  // which counts as a complete erase.
  if (!mainCollider) {
    engine::Log::Error("Slicer: '" + source.gameObject()->Path() + "' has no polygon collider to cut");
    return result;
  }
  engine::GameObject& sourceObject = *source.gameObject();
  engine::SpriteRenderer* spriteRenderer = sourceObject.GetComponent<engine::SpriteRenderer>();
  std::vector<int> removed;
  std::vector<engine::PolygonCollider2D*> colliders;
  std::vector<CompositeMeshComponent*> pieceMeshes;

  if (solutions.empty()) {
    mainCollider->SetPathCount(0);
    result.wasFullyErased = true;
    return result;
  }

  const bool retainerActive = retainer && retainer->isActiveAndEnabled();

  // Kept parallel to `solutions`: regions[i] is the outline of solutions[i], so one index serves
  // both throughout the loop.
  std::vector<std::vector<engine::Vec2>> regions;
  regions.reserve(solutions.size());
  for (const Path64& path : solutions) regions.push_back(ToWorldUnits(path));
  offset = sourceObject.transform().position().xy();

  // In a normal pass the main collider is emptied and rebuilt from the regions that stay, and it
  // heads the list so that it wins over pieces when a region could join either. A hint pass keeps
  // its paths and leaves it off the list, so regions can join only new pieces.
  if (!isHint) {
    mainCollider->SetPathCount(0);
    colliders.push_back(mainCollider);
  }

  for (size_t i = 0; i < regions.size(); ++i) {
    const int index = static_cast<int>(i);
    const std::vector<engine::Vec2>& region = regions[i];
    // Area is signed by winding, and holes wind against outlines, so the thresholds compare its
    // absolute value.
    const double area = std::fabs(Area(solutions[i]));

    if (retainerActive && IsRetainerContainsPoint(*retainer, region)) {
      if (area < areasSizeDestroyThresholdForStatic) {
        removed.push_back(index);
      } else {
        AppendPath(*mainCollider, region);
      }
      continue;
    }

    // A hole can join only a collider that already exists, so its outline must come earlier in
    // `solutions`; otherwise the hole would be treated as a piece of its own. The larger threshold
    // applies here: a region of 4e8 inside a piece is dropped and leaves no hole, while the same
    // region outside every collider passes 5e7 and falls.
    engine::PolygonCollider2D* join = nullptr;
    if (IsAllCollidersContainsPoint(colliders, region, join)) {
      if (area < areasSizeDestroyThresholdForStatic) {
        removed.push_back(index);
      } else {
        AppendPath(*join, region);
        if (join != mainCollider) removed.push_back(index);
      }
      continue;
    }

    // From here the region leaves the erasable whether it falls or vanishes, so it is marked
    // before the size check.
    removed.push_back(index);
    if (area < areasSizeDestroyThreshold) continue;

    engine::GameObject* piece = CreatePieceObject(sourceObject, index, customRigidbodyData, isHint);
    auto* collider = piece->AddComponent<engine::PolygonCollider2D>();
    collider->SetSharedMaterial(mainCollider->sharedMaterial());
    collider->SetPathCount(1);
    collider->SetPath(0, region);
    CompositeMeshComponent* mesh =
        CreateMeshObject(source.SourceMeshBounds(), spriteRenderer, collider, piece->transform());
    pieceMeshes.push_back(mesh);
    result.newPieces.emplace_back(piece);
    colliders.push_back(collider);
  }

  // Built only now, so a piece shows the holes that joined it later in the pass.
  for (CompositeMeshComponent* mesh : pieceMeshes) mesh->UpdateMesh(false);

  // Paths are emptied first and erased together afterwards, because erasing one at a time would
  // shift the indexes still waiting in `removed`. With four regions and {1, 3} removed, regions 0
  // and 2 remain in their order.
  for (int index : removed) solutions[static_cast<size_t>(index)].clear();
  solutions.erase(
      std::remove_if(solutions.begin(), solutions.end(), [](const Path64& p) { return p.empty(); }),
      solutions.end());

  result.newPiecesCount = static_cast<int>(result.newPieces.size());
  result.wasFullyErased = mainCollider->pathCount() == 0 && result.newPiecesCount == 0;
  return result;
}

bool Slicer::IsRetainerContainsPoint(const engine::Collider2D& retainer,
                                     const std::vector<engine::Vec2>& region) {
  return retainer.OverlapAnyPoint(region, offset);
}

// Colliders without paths are skipped, as the main collider is until a region stays on it. On
// false, colliderToJoin may still point at the first collider, so callers must go by the return
// value.
bool Slicer::IsAllCollidersContainsPoint(const std::vector<engine::PolygonCollider2D*>& allColliders,
                                         const std::vector<engine::Vec2>& points,
                                         engine::PolygonCollider2D*& colliderToJoin) {
  if (allColliders.empty()) {
    colliderToJoin = nullptr;
    return false;
  }
  colliderToJoin = allColliders.front();
  for (engine::PolygonCollider2D* collider : allColliders) {
    if (collider->pathCount() == 0) continue;
    if (collider->OverlapAnyPoint(points, offset)) {
      colliderToJoin = collider;
      return true;
    }
  }
  return false;
}

// The body is set up before the piece has any collider; ExecuteWithRetainer adds that after this
// returns. The number in the name is the region's index before `solutions` is trimmed.
engine::GameObject* Slicer::CreatePieceObject(engine::GameObject& source, int solutionIndex,
                                              const CustomRigidbodyData& customRigidbodyData, bool isHint) {
  std::string name = source.name() + "_" + std::to_string(solutionIndex);
  if (isHint) name += "(HINT)";
  engine::GameObject* piece = source.scene()->CreateGameObject(name);
  piece->SetTag(source.tag());
  piece->SetLayer(source.layer());
  piece->transform().SetPositionAndRotation(source.transform().position(), source.transform().rotation());
  piece->transform().SetLocalScale(source.transform().localScale());
  piece->SetParent(source.parent(), true);

  auto* sortingGroup = piece->AddComponent<engine::SortingGroup>();
  if (const auto* sourceGroup = source.GetComponent<engine::SortingGroup>()) {
    sortingGroup->SetSortingOrder(sourceGroup->sortingOrder());
  }
  piece->AddComponent<SlicedObject>();

  auto* body = piece->AddComponent<engine::Rigidbody2D>();
  body->SetSimulated(!customRigidbodyData.notSimulate);
  body->SetUseAutoMass(true);
  // Zero or negative drag means "not set" and leaves the body's own value in place.
  if (customRigidbodyData.linearDrag > 0) body->SetDrag(customRigidbodyData.linearDrag);
  if (customRigidbodyData.angularDrag > 0) body->SetAngularDrag(customRigidbodyData.angularDrag);
  body->SetCollisionDetectionMode(customRigidbodyData.collisionDetectionMode);
  if (customRigidbodyData.massMultiplier > 0) {
    piece->AddComponent<MassMultiplier>()->SetMass(body, customRigidbodyData.massMultiplier);
  }
  // Values up to 0.01 count as no override, so 0 keeps the body's gravity scale and does not make
  // the piece weightless.
  if (customRigidbodyData.OverridenGravity > 0.01f)
    body->SetGravityScale(customRigidbodyData.OverridenGravity);
  return piece;
}

// The mesh is only initialised here; the caller runs UpdateMesh once the collider has all its
// paths. spriteRenderer is null when the source has none.
CompositeMeshComponent* Slicer::CreateMeshObject(const engine::Bounds& sourceBounds,
                                                 engine::SpriteRenderer* spriteRenderer,
                                                 engine::PolygonCollider2D* polygonCollider2D,
                                                 engine::Transform& parent) {
  engine::GameObject* go = parent.gameObject()->scene()->CreateGameObject("Mesh");
  go->SetParent(parent.gameObject(), true);
  go->transform().SetLocalPosition({0, 0, 0});
  auto* mesh = go->AddComponent<CompositeMeshComponent>();
  mesh->Init(spriteRenderer, polygonCollider2D, sourceBounds);
  return mesh;
}

}  // namespace PolygonCut
