#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "engine/physics/contact_filter2d.h"
#include "game/geometry/i_erasing_line.h"
#include "game/geometry/physic_line.h"

namespace engine {
class Mesh;
class MeshFilter;
class MeshRenderer;
class ParticleSystem;
class PolygonCollider2D;
class SpriteRenderer;
}  // namespace engine

// The eraser: follows the held finger with its marker and particles, builds the stroke outline of
// each move, copies it into its trigger collider and collects what the stroke overlaps. It erases
// nothing itself; erasables read it through IErasingLine.
class ErasingDrawingController : public engine::Component, public IErasingLine {
 public:
  std::string TypeName() const override { return "ErasingDrawingController"; }

  // Editor-set. The transforms are given by their objects.
  engine::Ref<engine::GameObject> _pointerTransform;
  engine::Ref<engine::SpriteRenderer> _pointerSprite;
  engine::Ref<engine::MeshFilter> _meshFilter;
  engine::Ref<engine::GameObject> _particlesTransform;
  engine::Ref<engine::ParticleSystem> _particleSystem;
  engine::Ref<engine::MeshRenderer> _meshRenderer;

  // Once a frame while the finger is held; pos in world units.
  void Move(engine::Vec2 pos, bool isPhysicLevel);
  void EndMove();
  void ResetState();

  // IErasingLine.
  const engine::ColliderList& ContactColliders() const override { return _contactColliders; }
  engine::PolygonCollider2D* StrokeCollider() const override { return _strokeCollider.get(); }
  engine::Bounds PointerBounds() const override;
  engine::Vec2 StartPos() const override { return startPos; }
  engine::Vec2 EndPos() const override { return endPos; }
  std::shared_ptr<const std::vector<engine::Vec3>> GetDefaultVertices() const override;

  bool IsErasingNow() const { return isErasingNow; }
  const std::shared_ptr<engine::Mesh>& ShownMesh() const { return _shownMesh; }
  IPhysicLine* PhysicLine() const { return _physicLine.get(); }

 protected:
  void Awake() override;

 private:
  void StartMove(engine::Vec2 pos, bool isPhysicLevel);
  engine::PolygonCollider2D* UpdatePolygon();
  void ClearMesh();
  // Rebuilds the shown mesh from the builder's outline mesh.
  void RebuildMesh();
  // Parks the outline far outside any level.
  void Plug();

  engine::Vec2 startPos;
  engine::Vec2 endPos;
  engine::ColliderList _contactColliders;
  engine::ContactFilter2D contactFilter;
  engine::Vec2 _previousDragPosition;
  bool isErasingNow = false;
  std::unique_ptr<IPhysicLine> _physicLine;
  engine::Ref<engine::PolygonCollider2D> _strokeCollider;
  // The mesh holder's mesh, filled from the builder's outline mesh.
  std::shared_ptr<engine::Mesh> _shownMesh;
};
