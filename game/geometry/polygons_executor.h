#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "engine/core/ref.h"
#include "game/geometry/clipper_adapter.h"
#include "game/geometry/custom_rigidbody_data.h"

namespace engine {
class Collider2D;
class GameObject;
class Mesh;
class PolygonCollider2D;
}  // namespace engine

class CompositeMeshComponent;
class IErasingLine;

namespace PolygonCut {

class PhysicalErasableMesh;

// The clip state of one erasable mesh: its start shape, its current shape, and the finger-up
// decision between restoring the start shape and handing the current shape to the slicer.
// Everything is in clipping units relative to the erasable's world position.
class PolygonsExecutor {
 public:
  // Simplification tolerance before every cut, in clipping units (0.02 world units).
  static constexpr double kSimplifyEpsilon = 2000;

  void Init(PhysicalErasableMesh* physicalErasable, engine::PolygonCollider2D* collider,
            const CustomRigidbodyData& customRigidbodyData, std::shared_ptr<engine::Mesh> startMesh,
            CompositeMeshComponent* compositeMeshComponent);

  // Subtracts the stroke from the current shape; with execute, decides. Returns false when the
  // start shape was restored.
  bool ExecuteClip(const IErasingLine& erasingLine, engine::Collider2D* retainer, bool execute,
                   bool isAttemptBlock, float executeThreshold, bool dontResetAfterDeform);

  // Cuts the hint outline out: the pieces made from the rest of the shape, and the hint piece
  // (empty, with an error logged, when the outline is too small to become a piece).
  std::pair<std::vector<engine::Ref<engine::GameObject>>, engine::Ref<engine::GameObject>> ExecuteClipForHint(
      engine::PolygonCollider2D* hintCollider, engine::Collider2D* retainer);

  // lastSolution minus the one polygon clipVerts, non-zero rule.
  static Paths64 CreateSolution(const Paths64& lastSolution, const Path64& clipVerts);

  // The simplified shape minus clipVerts, calling the clipper only on the groups of paths that the
  // stroke's box meets or that the simplification changed (before is the shape before it); the
  // others are carried through in their places.
  static Paths64 CutTouched(const Paths64& before, Paths64 simplified, const Path64& clipVerts);

  // loops minus clipVerts, without the clipper where the answer is plain: a lone simple loop that
  // the clip misses comes back as it is.
  static Paths64 MergedOutline(const Paths64& loops, const Path64& clipVerts);

  // Closed loops whose winding equals that of the triangles everywhere: their outline, for clipping.
  static Paths64 BoundaryLoops(const Paths64& triangles);

  bool NeedToReset(float remainArea, float executeThreshold, bool dontResetAfterDeform) const;

  int LastSolutionCount() const { return static_cast<int>(lastSolution.size()); }
  const Paths64& LastSolution() const { return lastSolution; }
  const Paths64& StartSolution() const { return startSolution; }
  double StartAreaSize() const { return startAreaSize; }
  bool WasDeform() const { return wasDeform; }
  bool WasSliced() const { return wasSliced; }
  bool WasFullyErased() const { return wasFullyErased; }

 private:
  std::shared_ptr<engine::Mesh> edgeMesh;
  Paths64 startSolution;
  Paths64 lastSolution;
  engine::Ref<PhysicalErasableMesh> _physicalErasable;
  engine::Ref<engine::PolygonCollider2D> _collider;
  CustomRigidbodyData _customRigidbodyData;
  engine::Ref<CompositeMeshComponent> _compositeMeshComponent;
  bool wasDeform = false;
  bool wasSliced = false;
  // A finger-up left nothing and cut nothing off: the erasable is gone for good.
  bool wasFullyErased = false;
  double startAreaSize = 0;
};

}  // namespace PolygonCut
