#pragma once

#include <memory>

namespace engine {
class Collider2D;
class Material;
}  // namespace engine

namespace PolygonCut {
class PolygonsExecutor;
}

// The hint part under an erasable mesh: when a hint starts, the mesh hands it its clip state to
// cut the hinted outline out (through ExecuteClipForHint).
class IHintMeshErasable {
 public:
  virtual ~IHintMeshErasable() = default;
  virtual void Activate(PolygonCut::PolygonsExecutor& polygonExecutor, engine::Collider2D* retainer,
                        std::shared_ptr<engine::Material> erasableMat) = 0;
};
