#pragma once

namespace engine {

// Registers the render layer's asset types with AssetTypes. Content names them by catalogue GUID
// or content path:
//
// - Texture: a PNG (`textures/x.png`, which the build makes from `art/x.svg`), or the JSON file
//   of a render texture (the same object a camera draws into).
// - RenderTexture: `{ "width": 512, "height": 512, "format": "RGBA8", "filter": "Bilinear" }`.
// - Sprite: named by its PNG, shaped by an optional sidecar `x.sprite.json` next to the PNG or
//   next to the SVG it is built from (`art/x.sprite.json`); every key is optional:
//     { "pivot": [0.5, 0.5], "pixelsPerUnit": 100, "rect": [x, y, width, height],
//       "outline": { "alphaThreshold": 0.5, "tolerance": 1 } }
//   The rectangle is in texture pixels from the lower-left corner; it defaults to the whole picture.
// - Material: `materials/x.json`, `{ "shader": "sprite", "properties": { "_Color": [1, 0, 0, 1],
//   "_MainTex": "textures/x.png" } }`. Properties take the names the shader declares: a number for
//   a float, a list of as many numbers as a vector has, a texture reference for a sampler.
// - Mesh: named by a sprite's PNG, the quad that sprite covers.
//
// Each file loads into one object shared by everyone who names it. A renderer that changes its
// material per object does so through Renderer::material(), which copies the shared one first.
void RegisterRenderAssets();

}  // namespace engine
