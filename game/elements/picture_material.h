#pragma once

#include <memory>

namespace engine {
class Camera;
class Material;
class SpriteRenderer;
}  // namespace engine

// A picture's own copy of the erase material, told where the picture is on screen so that it
// reads its own pixels of the erase mask; none without an erase material.
std::shared_ptr<engine::Material> MakePictureEraseMaterial(const engine::SpriteRenderer& renderer,
                                                           const std::shared_ptr<engine::Material>& eraseMat,
                                                           const engine::Camera* mainCam);
