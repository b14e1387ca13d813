/*
 * Clones the erase material and writes one sprite's placement into the clone.
 */
#include "game/elements/picture_material.h"

#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/geometry/shader_tools.h"

std::shared_ptr<engine::Material> MakePictureEraseMaterial(const engine::SpriteRenderer& renderer,
                                                           const std::shared_ptr<engine::Material>& eraseMat,
                                                           const engine::Camera* mainCam) {
  if (!eraseMat) return nullptr;
  // Placement differs per picture, so writing it into the shared material would disturb every
  // other picture using it.
  auto material = std::make_shared<engine::Material>(*eraseMat);
  ShaderTools::SetPosForShader(renderer.bounds(), material.get(), mainCam);
  return material;
}
