/*
 * Builds and refreshes the mesh that stands in for an erasable's picture. Init must run first: it
 * adds the body, composite, outline collider, mesh filter and renderer to this object, then
 * creates the mesh creator. UpdateMesh hands all of these to that creator together with the main
 * collider and picture, and returns the mesh the filter then holds. The remaining methods read or
 * replace what the renderer has and tolerate its absence.
 */
#include "game/geometry/composite_mesh_component.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics/composite_collider2d.h"
#include "engine/physics/polygon_collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/builtin_shaders.h"
#include "engine/render/gl_context.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace {

// The picture's own material, copied, showing the picture's texture.
std::shared_ptr<engine::Material> PictureMaterial(const engine::SpriteRenderer* sprite) {
  // Copied because SetMainTexture below would otherwise change the material the sprite itself is
  // using. Without a sprite material, the built-in mesh shader is tried, but only while a graphics
  // context lives.
  std::shared_ptr<engine::Material> material;
  if (sprite && sprite->sharedMaterial()) {
    material = std::make_shared<engine::Material>(*sprite->sharedMaterial());
  } else if (engine::GlContext::Alive()) {
    material = engine::Material::FromShader(engine::builtin_shader::kMesh);
  }
  // Catches both a missing context and a FromShader call that returned nothing, so the result is
  // never null.
  if (!material) material = std::make_shared<engine::Material>(nullptr, "mesh");
  if (sprite && sprite->sprite()) material->SetMainTexture(sprite->sprite()->texture());
  return material;
}

}  // namespace

void CompositeMeshComponent::Init(engine::SpriteRenderer* spriteRenderer,
                                  engine::PolygonCollider2D* polygonCollider2D,
                                  const engine::Bounds& sourceBounds) {
  engine::GameObject* go = gameObject();
  // The composite needs a body; add it first so the composite finds it even before it wakes.
  _rigidbody2D = go->GetComponent<engine::Rigidbody2D>();
  // A body already on the object is reused, and its simulation is switched off as well.
  if (!_rigidbody2D) _rigidbody2D = go->AddComponent<engine::Rigidbody2D>();
  _rigidbody2D->SetSimulated(false);

  _compositeCollider2D = go->AddComponent<engine::CompositeCollider2D>();
  _compositeCollider2D->SetIsTrigger(true);
  _outlinePolygonCollider2D = go->AddComponent<engine::PolygonCollider2D>();
  _outlinePolygonCollider2D->SetUsedByComposite(true);

  _meshFilter = go->AddComponent<engine::MeshFilter>();
  _meshRenderer = go->AddComponent<engine::MeshRenderer>();
  _meshRenderer->SetSharedMaterial(PictureMaterial(spriteRenderer));

  if (!spriteRenderer)
    engine::Log::Error("CompositeMeshComponent on '" + go->Path() + "': no picture to show");
  if (!polygonCollider2D)
    engine::Log::Error("CompositeMeshComponent on '" + go->Path() + "': no collider to show");
  _mainPolygonCollider = polygonCollider2D;
  _mainSpriteRenderer = spriteRenderer;
  // UpdateMesh takes a missing creator as the sign that Init has not run.
  _meshCreator = std::make_unique<MeshCreator>(sourceBounds);
}

std::shared_ptr<engine::Mesh> CompositeMeshComponent::UpdateMesh(bool overrideSourceBounds) {
  if (!_meshCreator || !_meshFilter) {
    engine::Log::Error("CompositeMeshComponent on '" + gameObject()->Path() + "': UpdateMesh before Init");
    return nullptr;
  }
  // The outline and composite colliders belong to this component; the main collider and picture
  // are the ones given to Init.
  _meshCreator->GenerateMesh(_meshRenderer.get(), _meshFilter.get(), _mainPolygonCollider.get(),
                             _outlinePolygonCollider2D.get(), _compositeCollider2D.get(),
                             _mainSpriteRenderer.get(), overrideSourceBounds);
  return _meshFilter->sharedMesh();
}

void CompositeMeshComponent::SetMaterial(std::shared_ptr<engine::Material> material) {
  if (_meshRenderer) _meshRenderer->SetSharedMaterial(std::move(material));
}

// Without a renderer this gives default bounds, so a caller can't tell that case from the value
// alone.
engine::Bounds CompositeMeshComponent::MeshRendererBounds() const {
  return _meshRenderer ? _meshRenderer->bounds() : engine::Bounds{};
}

std::shared_ptr<engine::Material> CompositeMeshComponent::CurrentMeshMaterial() const {
  return _meshRenderer ? _meshRenderer->sharedMaterial() : nullptr;
}
