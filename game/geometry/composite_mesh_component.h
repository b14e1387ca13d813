#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/ref.h"
#include "game/geometry/mesh_creator.h"

namespace engine {
class CompositeCollider2D;
class Material;
class MeshFilter;
class MeshRenderer;
class PolygonCollider2D;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

// Shows the current shape of an erasable's or piece's polygon collider as a mesh textured with the
// erasable's picture. Lives on a child named "Mesh"; its own colliders never collide, they only
// merge the paths into one shape for triangulation.
class CompositeMeshComponent : public engine::Component {
 public:
  std::string TypeName() const override { return "CompositeMeshComponent"; }

  // Once, right after the component is added. sourceBounds frames the texture coordinates.
  void Init(engine::SpriteRenderer* spriteRenderer, engine::PolygonCollider2D* polygonCollider2D,
            const engine::Bounds& sourceBounds);
  // Regenerates the mesh from the main collider's paths; with overrideSourceBounds the renderer's
  // new bounds become the source bounds first.
  std::shared_ptr<engine::Mesh> UpdateMesh(bool overrideSourceBounds);
  void SetMaterial(std::shared_ptr<engine::Material> material);

  engine::Bounds MeshRendererBounds() const;
  std::shared_ptr<engine::Material> CurrentMeshMaterial() const;

  engine::PolygonCollider2D* mainCollider() const { return _mainPolygonCollider.get(); }
  engine::PolygonCollider2D* outlineCollider() const { return _outlinePolygonCollider2D.get(); }
  engine::CompositeCollider2D* compositeCollider() const { return _compositeCollider2D.get(); }
  const MeshCreator* meshCreator() const { return _meshCreator.get(); }

 private:
  engine::Ref<engine::CompositeCollider2D> _compositeCollider2D;
  engine::Ref<engine::PolygonCollider2D> _outlinePolygonCollider2D;
  engine::Ref<engine::MeshRenderer> _meshRenderer;
  engine::Ref<engine::MeshFilter> _meshFilter;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  engine::Ref<engine::PolygonCollider2D> _mainPolygonCollider;
  engine::Ref<engine::SpriteRenderer> _mainSpriteRenderer;
  std::unique_ptr<MeshCreator> _meshCreator;
};
