/*
 * Projects two corners of an object's bounds to the screen and hands them to its material, scaled
 * by the camera's pixel rectangle.
 */
#include "game/geometry/shader_tools.h"

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"

void ShaderTools::SetPosForShader(const engine::Bounds& bounds, engine::Material* mat,
                                  const engine::Camera* mainCam) {
  if (!mat || !mainCam) {
    engine::Log::Error(std::string("ShaderTools::SetPosForShader: no ") + (mat ? "main camera" : "material") +
                       "; the erase mask cannot be placed");
    return;
  }
  const engine::Vec3 smin = mainCam->WorldToScreenPoint(bounds.min());
  const engine::Vec3 smax = mainCam->WorldToScreenPoint(bounds.max());
  // The divisor is the rectangle's far corner: if that is (1000, 2000), a screen point (250, 500)
  // is stored as (0.25, 0.25).
  const engine::Vec2 pmax = mainCam->pixelRect().max();
  mat->SetVector("_MinPos", engine::Vec4(smin.x / pmax.x, smin.y / pmax.y, 0, 0));
  mat->SetVector("_MaxPos", engine::Vec4(smax.x / pmax.x, smax.y / pmax.y, 0, 0));
}
