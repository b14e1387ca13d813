#pragma once

#include <string_view>
#include <vector>

#include "engine/render/shader.h"

namespace engine {

// Names of the shaders the game draws with (Shader::Find). Materials name them in content files.
namespace builtin_shader {
// Texture x vertex tint x "_Color", alpha blended: sprites and particles.
inline constexpr std::string_view kSprite = "sprite";
// The same for textured meshes (erasable shapes and their pieces).
inline constexpr std::string_view kMesh = "mesh";
// A picture hidden wherever "_MaskTex" is marked; the mask is looked up at the picture's uv mapped
// into the screen rectangle "_MinPos".."_MaxPos" (fractions of the screen, in xy).
inline constexpr std::string_view kErasablePicture = "erasable-picture";
// Mask fold: keeps a texel marked if "_MainTex" (this frame) or "_ResultTex" (so far) marks it.
inline constexpr std::string_view kMaskAccumulate = "mask-accumulate";
// Writes the unmarked value.
inline constexpr std::string_view kMaskClear = "mask-clear";
// Flat "_Color" x vertex colour, alpha blended: the eraser's stroke mesh.
inline constexpr std::string_view kStroke = "stroke";
// Liquid from the blurred picture "_RenderTex": empty below "_Cutoff" of alpha, "_StrokeColor" in
// a band of "_StrokeWidth" above it, "_Color" inside.
inline constexpr std::string_view kWater = "water";
// Average of four taps of "_MainTex" at "_TapOffsets" (source texels).
inline constexpr std::string_view kBlur = "blur";
// Plain copy of "_MainTex".
inline constexpr std::string_view kCopy = "copy";
}  // namespace builtin_shader

// Source of every built-in shader.
const std::vector<ShaderSource>& BuiltinShaderSources();

}  // namespace engine
