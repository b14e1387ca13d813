#pragma once

namespace engine {

// Registers the render layer's components and their content fields:
//   Camera: orthographicSize, backgroundColor, clearFlags ("SolidColor", "Nothing"),
//     cullingMask (layer names), depth, targetTexture (a render texture file), rect (fractions)
//   SpriteRenderer: sprite, color, sortingOrder, material
//   MeshFilter: mesh (a sprite's PNG; other meshes are built by the game's code)
//   MeshRenderer: sortingOrder, material
//   SortingGroup: sortingOrder
//   ParticleSystem: sortingOrder, material, playOnAwake, duration, looping, emissionEnabled,
//     rateOverTime, rateOverDistance, bursts ([[time, count], ...]), maxParticles, startColor,
//     startLifetime, startSize, startSpeed, texture
// "Renderer" is registered too, so references can name any renderer.
void RegisterRenderComponents();

}  // namespace engine
