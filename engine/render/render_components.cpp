/*
 * Fills ComponentRegistry with the render components, tying each content key to a getter and
 * setter, a setter alone or a plain data member. Validators sit beside the keys whose values have
 * limits. The helpers above the registration check and convert the values that need more than a
 * simple range test. Sprite, mesh and particle renderers take the shared sorting and material keys
 * from the Renderer entry.
 */
#include "engine/render/render_components.h"

#include <cmath>
#include <memory>
#include <vector>

#include "engine/assets/component_registry.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

// Far above any effect the game shows; keeps a typo from allocating millions of particles.
constexpr int kMaxParticles = 100000;

// Returns an empty string for an accepted value and the complaint otherwise. A rect with x 0.5 and
// width 0.5 ends exactly at 1 and passes; width 0.6 would end at 1.1 and is refused.
std::string CheckViewRect(const Rect& r) {
  if (r.width > 0 && r.height > 0 && r.x >= 0 && r.y >= 0 && r.xMax() <= 1 && r.yMax() <= 1) return {};
  return "must be a non-empty part of the target, as fractions from 0 to 1";
}

// Bursts are written [time, count]: seconds into the cycle and a whole number of particles.
std::string CheckBursts(const std::vector<Vec2>& bursts) {
  for (size_t i = 0; i < bursts.size(); ++i) {
    const Vec2 b = bursts[i];
    // The comparisons are written as negated passes so that NaN, which fails every comparison, is
    // refused too. A burst of [0.5, 2.5] fails because floor(2.5) is 2.
    if (!(b.x >= 0) || !(b.y >= 0 && b.y <= kMaxParticles && b.y == std::floor(b.y)))
      return "burst " + std::to_string(i) + " must be [time of 0 or more, whole count from 0 to " +
             std::to_string(kMaxParticles) + "]";
  }
  return {};
}

// Replaces the whole list, so applying content twice does not add bursts up. The cast to int drops
// nothing as long as CheckBursts has passed the list, since it admits whole counts only.
void SetBursts(ParticleSystem& system, const std::vector<Vec2>& bursts) {
  system.bursts.clear();
  for (const Vec2 b : bursts) system.bursts.push_back({b.x, static_cast<int>(b.y)});
}

}  // namespace

void RegisterRenderComponents() {
  ComponentRegistry::RegisterEnum<CameraClearFlags>(
      "CameraClearFlags",
      {{"SolidColor", CameraClearFlags::SolidColor}, {"Nothing", CameraClearFlags::Nothing}});

  ComponentRegistry::Register<Camera>("Camera")
      .Property("orthographicSize", &Camera::orthographicSize, &Camera::SetOrthographicSize, Above(0.0f))
      .Property("backgroundColor", &Camera::backgroundColor, &Camera::SetBackgroundColor)
      .Property("clearFlags", &Camera::clearFlags, &Camera::SetClearFlags)
      .Setter<LayerMask>("cullingMask",
                         [](Camera& camera, LayerMask mask) { camera.SetCullingMask(mask.bits); })
      .Property("depth", &Camera::depth, &Camera::SetDepth)
      .Property("targetTexture", &Camera::targetTexture, &Camera::SetTargetTexture)
      .Property("rect", &Camera::rect, &Camera::SetRect, Validator<Rect>(CheckViewRect));

  // These two keys are declared once here and reach the other renderer types through
  // Base<Renderer>().
  ComponentRegistry::Register<Renderer>("Renderer")
      .Property("sortingOrder", &Renderer::sortingOrder, &Renderer::SetSortingOrder)
      .Property("material", &Renderer::sharedMaterial, &Renderer::SetSharedMaterial);

  ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer")
      .Base<Renderer>()
      .Property("sprite", &SpriteRenderer::sprite, &SpriteRenderer::SetSprite)
      .Property("color", &SpriteRenderer::color, &SpriteRenderer::SetColor);

  ComponentRegistry::Register<MeshFilter>("MeshFilter")
      .Property("mesh", &MeshFilter::sharedMesh, &MeshFilter::SetSharedMesh);
  ComponentRegistry::Register<MeshRenderer>("MeshRenderer").Base<Renderer>();

  ComponentRegistry::Register<SortingGroup>("SortingGroup")
      .Property("sortingOrder", &SortingGroup::sortingOrder, &SortingGroup::SetSortingOrder);

  // Most keys write straight to public members, so their validators are the only range check made
  // here. The bursts key needs a setter because content gives pairs of numbers while the system
  // stores an integer count. maxParticles shares its ceiling with a single burst's count.
  ComponentRegistry::Register<ParticleSystem>("ParticleSystem")
      .Base<Renderer>()
      .Field("playOnAwake", &ParticleSystem::playOnAwake)
      .Field("duration", &ParticleSystem::duration, Above(0.0f))
      .Field("looping", &ParticleSystem::looping)
      .Field("emissionEnabled", &ParticleSystem::emissionEnabled)
      .Field("rateOverTime", &ParticleSystem::rateOverTime, AtLeast(0.0f))
      .Field("rateOverDistance", &ParticleSystem::rateOverDistance, AtLeast(0.0f))
      .Setter<std::vector<Vec2>>("bursts", SetBursts, Validator<std::vector<Vec2>>(CheckBursts))
      .Field("maxParticles", &ParticleSystem::maxParticles, Between(0, kMaxParticles))
      .Field("startColor", &ParticleSystem::startColor)
      .Field("startLifetime", &ParticleSystem::startLifetime, Above(0.0f))
      .Field("startSize", &ParticleSystem::startSize, AtLeast(0.0f))
      .Field("startSpeed", &ParticleSystem::startSpeed)
      .Field("texture", &ParticleSystem::texture);
}

}  // namespace engine
