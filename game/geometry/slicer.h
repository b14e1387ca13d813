#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/geometry/clipper_adapter.h"
#include "game/geometry/custom_rigidbody_data.h"

namespace engine {
class Collider2D;
class GameObject;
class PolygonCollider2D;
class SpriteRenderer;
class Transform;
}  // namespace engine

class CompositeMeshComponent;

namespace PolygonCut {

class PhysicalErasableMesh;

// The outcome of one slicing pass.
struct SliceResult {
  std::vector<engine::Ref<engine::GameObject>> newPieces;  // in the order of their regions
  int newPiecesCount = 0;
  // The main collider has no path left and no piece was made.
  bool wasFullyErased = false;
};

// Turns the regions that remain of an erasable into physics in one pass: regions touching the
// retainer stay on the erasable's collider, regions inside a collider built earlier in the pass join
// it (holes), others of sufficient size fall as new pieces and the rest vanish. Everything that does
// not stay is taken out of `solutions`.
class Slicer {
 public:
  // Smallest region, in square clipping units, that becomes a new piece (0.005 square units).
  static constexpr double areasSizeDestroyThreshold = 5e7;
  // Smallest region that stays on a collider of the pass (0.1 square units).
  static constexpr double areasSizeDestroyThresholdForStatic = 1e9;

  static SliceResult ExecuteWithRetainer(PhysicalErasableMesh& source,
                                         engine::PolygonCollider2D* mainCollider,
                                         const CustomRigidbodyData& customRigidbodyData,
                                         engine::Collider2D* retainer, Paths64& solutions, bool isHint);

  // Regions are in world units relative to the source's position; `offset` places them.
  static bool IsRetainerContainsPoint(const engine::Collider2D& retainer,
                                      const std::vector<engine::Vec2>& region);
  // The first collider, in list order, holding any of the points.
  static bool IsAllCollidersContainsPoint(const std::vector<engine::PolygonCollider2D*>& allColliders,
                                          const std::vector<engine::Vec2>& points,
                                          engine::PolygonCollider2D*& colliderToJoin);

  static engine::GameObject* CreatePieceObject(engine::GameObject& source, int solutionIndex,
                                               const CustomRigidbodyData& customRigidbodyData, bool isHint);
  static CompositeMeshComponent* CreateMeshObject(const engine::Bounds& sourceBounds,
                                                  engine::SpriteRenderer* spriteRenderer,
                                                  engine::PolygonCollider2D* polygonCollider2D,
                                                  engine::Transform& parent);

  // World position of the source of the pass in progress.
  static engine::Vec2 offset;
};

}  // namespace PolygonCut
