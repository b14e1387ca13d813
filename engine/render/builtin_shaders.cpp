/*
 * Holds the GLSL text of the built-in shaders and turns a shader name into a ready, shared Shader.
 * Make joins a fragment text to the one vertex text, a blend mode and default uniform values, and
 * BuiltinShaderSources keeps the resulting table. Shader::Find looks in its cache first, then
 * searches that table and creates the shader on first use. The cache belongs to one graphics
 * context generation and is emptied when that changes.
 */
#include "engine/render/builtin_shaders.h"

#include <map>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Every shader here uses this vertex stage, so changing an attribute location or the name of an
// output affects all of them.
constexpr const char* kVertex = R"(#version 330 core
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec2 a_UV;
layout(location = 2) in vec4 a_Color;
uniform mat4 u_MVP;
out vec2 v_UV;
out vec4 v_Color;
void main() {
  gl_Position = u_MVP * vec4(a_Position, 1.0);
  v_UV = a_UV;
  v_Color = a_Color;
}
)";

constexpr const char* kTintedTexture = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform vec4 _Color;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV) * v_Color * _Color; }
)";

// With _MinPos (0.25, 0.5) and _MaxPos (0.75, 1.0), the picture's centre uv (0.5, 0.5) reads the
// mask at (0.5, 0.75). A mask red of 0.5 or more hides the pixel.
constexpr const char* kErasablePictureFragment = R"(#version 330 core
in vec2 v_UV;
in vec4 v_Color;
uniform sampler2D _MainTex;
uniform sampler2D _MaskTex;
uniform vec4 _Color;
uniform vec4 _MinPos;
uniform vec4 _MaxPos;
out vec4 o_Color;
void main() {
  vec2 at = mix(_MinPos.xy, _MaxPos.xy, v_UV);
  // Off the mask means off the screen: nothing can have been erased there.
  bool inside = all(greaterThanEqual(at, vec2(0.0))) && all(lessThanEqual(at, vec2(1.0)));
  if (inside && texture(_MaskTex, at).r >= 0.5) discard;
  o_Color = texture(_MainTex, v_UV) * v_Color * _Color;
}
)";

// Taking the maximum means a mark is never lowered by a later pass. _ResultTex must not be the
// texture being drawn into, as GL leaves such reads undefined.
constexpr const char* kMaskAccumulateFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform sampler2D _ResultTex;
out vec4 o_Color;
void main() {
  float marked = max(texture(_MainTex, v_UV).r, texture(_ResultTex, v_UV).r);
  o_Color = vec4(marked, 0.0, 0.0, 1.0);
}
)";

constexpr const char* kMaskClearFragment = R"(#version 330 core
out vec4 o_Color;
void main() { o_Color = vec4(0.0, 0.0, 0.0, 0.0); }
)";

constexpr const char* kStrokeFragment = R"(#version 330 core
in vec4 v_Color;
uniform vec4 _Color;
out vec4 o_Color;
void main() { o_Color = _Color * v_Color; }
)";

// With the defaults 0.22 and 0.08, alpha 0.1 is discarded, 0.25 gets the stroke colour and 0.5 the
// fill colour.
constexpr const char* kWaterFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _RenderTex;
uniform vec4 _Color;
uniform vec4 _StrokeColor;
uniform float _Cutoff;
uniform float _StrokeWidth;
out vec4 o_Color;
void main() {
  float a = texture(_RenderTex, v_UV).a;
  if (a < _Cutoff) discard;
  o_Color = a < _Cutoff + _StrokeWidth ? _StrokeColor : _Color;
}
)";

// Offsets are scaled from texels to uv: one texel in a 200-pixel-wide source is 0.005.
constexpr const char* kBlurFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
uniform vec2 _TapOffsets[4];
out vec4 o_Color;
void main() {
  vec4 sum = vec4(0.0);
  for (int i = 0; i < 4; ++i) sum += texture(_MainTex, v_UV + _TapOffsets[i] * _MainTex_TexelSize.xy);
  o_Color = sum * 0.25;
}
)";

constexpr const char* kCopyFragment = R"(#version 330 core
in vec2 v_UV;
uniform sampler2D _MainTex;
out vec4 o_Color;
void main() { o_Color = texture(_MainTex, v_UV); }
)";

ShaderSource Make(std::string_view name, const char* fragment, BlendMode blend,
                  std::map<std::string, ShaderDefault, std::less<>> defaults = {}) {
  return ShaderSource{std::string(name), {ShaderPass{kVertex, fragment, blend}}, std::move(defaults)};
}

}  // namespace

const std::vector<ShaderSource>& BuiltinShaderSources() {
  using namespace builtin_shader;
  // Built once, on the first call. Names must be unique, because Find stops at the first match.
  static const std::vector<ShaderSource> sources = {
      Make(kSprite, kTintedTexture, BlendMode::Alpha, {{"_Color", Vec4(Color::White())}}),
      Make(kMesh, kTintedTexture, BlendMode::Alpha, {{"_Color", Vec4(Color::White())}}),
      Make(kErasablePicture, kErasablePictureFragment, BlendMode::Alpha,
           {{"_Color", Vec4(Color::White())}, {"_MinPos", Vec4(0, 0, 0, 0)}, {"_MaxPos", Vec4(1, 1, 0, 0)}}),
      Make(kMaskAccumulate, kMaskAccumulateFragment, BlendMode::Off),
      Make(kMaskClear, kMaskClearFragment, BlendMode::Off),
      Make(kStroke, kStrokeFragment, BlendMode::Alpha, {{"_Color", Vec4(Color::White())}}),
      Make(kWater, kWaterFragment, BlendMode::Alpha,
           {{"_Color", Vec4(Color::White())},
            {"_StrokeColor", Vec4(Color::Black())},
            {"_Cutoff", 0.22f},
            {"_StrokeWidth", 0.08f}}),
      Make(kBlur, kBlurFragment, BlendMode::Off),
      Make(kCopy, kCopyFragment, BlendMode::Off),
  };
  return sources;
}

std::shared_ptr<Shader> Shader::Find(std::string_view name) {
  // Never destroyed, so a display ending during static teardown can still empty it.
  static auto& cache = *new std::map<std::string, std::shared_ptr<Shader>, std::less<>>();
  static uint64_t cache_generation = 0;
  if (!GlContext::Alive()) {
    Log::Error("Shader " + std::string(name) + " cannot be built: no graphics context");
    return nullptr;
  }
  if (cache_generation != GlContext::Generation()) {
    cache.clear();
    cache_generation = GlContext::Generation();
    // Registered once per generation, inside this branch, so repeated lookups don't pile up
    // callbacks. Clearing drops only the cache's references; a shader held elsewhere lives on.
    GlContext::AtShutdown([] { cache.clear(); });
  }
  if (auto it = cache.find(name); it != cache.end()) return it->second;
  for (const ShaderSource& source : BuiltinShaderSources()) {
    if (source.name != name) continue;
    auto shader = Create(source);
    // A failed creation is not cached, so the next Find for that name tries again.
    if (shader) cache.emplace(source.name, shader);
    return shader;
  }
  Log::Error("Unknown shader " + std::string(name));
  return nullptr;
}

}  // namespace engine
