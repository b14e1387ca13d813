#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/geometry/custom_rigidbody_data.h"
#include "game/geometry/erasable_mesh_notifier.h"
#include "game/geometry/i_hint_mesh_erasable.h"
#include "game/geometry/polygons_executor.h"
#include "game/level/i_erasable.h"
#include "game/level/puzzle_element.h"

namespace engine {
class Collider2D;
class Material;
class Mesh;
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace engine

class CompositeMeshComponent;

namespace PolygonCut {

// A picture with a polygon collider that the eraser cuts into: while the finger is held the stroke
// is taken out of its shape in memory (the erase mask hides it on screen); at finger-up it either
// takes back its start shape or is rebuilt from what remains, the rest falling off as pieces.
class PhysicalErasableMesh : public Ombrel::PuzzleElement, public IErasable {
 public:
  std::string TypeName() const override { return "PhysicalErasableMesh"; }

  // Editor-set.
  // Decides which regions stay on the erasable when it is cut.
  engine::Ref<engine::Collider2D> retainer;
  // Share of the start area (0..1) below which a finger-up restores the start shape.
  float areaThresholdToReset = 0;
  // Once a finger-up has kept a changed shape, never restore the start shape.
  bool dontResetAfterDeform = false;
  ErasableMeshNotifier::Elements notifyIfWasTouched;
  ErasableMeshNotifier::Elements notifyIfWasInteracted;
  ErasableMeshNotifier::Elements notifyIfWasSliced;
  ErasableMeshNotifier::Elements notifyIfFullyErased;
  CustomRigidbodyData _customRigidbodyData;

  void Notify() override {}

  // IErasable.
  void Init() override;
  void SetEraseMaterial(const std::shared_ptr<engine::Material>& eraseMat, engine::Camera* mainCam) override;
  void SetDefaultMaterial() override {}
  void FinishErasable() override {}
  bool WasInteracted() const override { return wasInteracted; }
  void Erase(IErasingLine& erasingLine, TouchPhase touchPhase, bool isAttemptBlocked) override;
  void ResetAttempt() override {}
  void ActivateHint() override;

  // Called by the clip state.
  void OnMeshWasSliced();
  void OnMeshFullyErased();

  std::shared_ptr<engine::Mesh> UpdateMesh(bool overrideSourceBounds);
  CompositeMeshComponent* CreateMeshObject(engine::SpriteRenderer* spriteRenderer);
  static bool CheckIfLineInPolygonCollider(const IErasingLine& erasingLine,
                                           const engine::Collider2D* collider);

  bool Enabled() const { return enabled; }
  const engine::Bounds& SourceMeshBounds() const { return sourceMeshBounds; }
  int SolutionCount() const { return _polygonsExecutor ? _polygonsExecutor->LastSolutionCount() : 0; }
  PolygonsExecutor* Executor() const { return _polygonsExecutor.get(); }
  CompositeMeshComponent* MeshComponent() const { return compositeMeshComponent.get(); }
  const std::shared_ptr<engine::Mesh>& StartMesh() const { return startMesh; }
  const ErasableMeshNotifier& Notifier() const { return _erasableMeshNotifier; }
  bool IsHintActive() const { return isHintActive; }

 private:
  // The cut ignores rotation and scale (its own or its ancestors'); an erasable placed with them
  // would be cut where the player does not see it.
  bool CheckPlacement() const;

  engine::Ref<IHintMeshErasable> _hintMeshErasable;
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
  engine::Ref<engine::PolygonCollider2D> polygonCollider;
  std::shared_ptr<engine::Mesh> startMesh;
  engine::Ref<CompositeMeshComponent> compositeMeshComponent;
  ErasableMeshNotifier _erasableMeshNotifier;
  bool enabled = false;
  bool wasInteracted = false;
  std::unique_ptr<PolygonsExecutor> _polygonsExecutor;
  engine::Bounds sourceMeshBounds;
  bool isHintActive = false;
  std::shared_ptr<engine::Material> startMaterial;
};

}  // namespace PolygonCut
