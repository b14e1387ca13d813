/*
 * Draws the mesh of the MeshFilter on the same object, giving empty bounds or skipping the draw
 * when the filter or mesh is missing.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/game_object.h"
#include "engine/render/graphics.h"

namespace engine {

Bounds MeshRenderer::bounds() const {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh()) return Bounds{};
  return WorldBounds(filter->sharedMesh()->bounds());
}

void MeshRenderer::Draw(const Mat3& world_to_clip) {
  const MeshFilter* filter = GetComponent<MeshFilter>();
  if (filter == nullptr || !filter->sharedMesh() || !sharedMaterial()) return;
  // Buffer uploads a changed mesh here, and is null when there is nothing valid to draw.
  const MeshBuffer* buffer = filter->sharedMesh()->Buffer();
  if (buffer == nullptr) return;
  Graphics::DrawMesh(*buffer, world_to_clip * transform().localToWorldMatrix(), *sharedMaterial());
}

}  // namespace engine
