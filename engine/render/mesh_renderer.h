#pragma once

#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

// Holds the mesh a `MeshRenderer` on the same object draws.
class MeshFilter : public Component {
 public:
  std::string TypeName() const override { return "MeshFilter"; }
  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

 private:
  std::shared_ptr<Mesh> mesh_;
};

// Draws the `MeshFilter`'s mesh on its object with its material.
class MeshRenderer : public Renderer {
 public:
  std::string TypeName() const override { return "MeshRenderer"; }
  // The mesh's bounds under the object's transform.
  Bounds bounds() const override;
  void Draw(const Mat3& world_to_clip) override;
};

}  // namespace engine
