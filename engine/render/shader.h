#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/render/gl_context.h"
#include "engine/render/vector4.h"

namespace engine {

enum class BlendMode {
  Off,    // replace: copy passes, masks
  Alpha,  // straight alpha over what is there
};

// One program of a shader. Vertex inputs: location 0 position (vec3), 1 uv (vec2), 2 colour (vec4).
// The renderer sets `u_MVP` (mat4, object to clip) and, for every sampler bound to a texture T,
// `T_TexelSize` (1/w, 1/h, w, h) when the program declares it.
struct ShaderPass {
  std::string vertex;
  std::string fragment;
  BlendMode blend = BlendMode::Off;
};

// What a material reads for a property it has not been given.
using ShaderDefault = std::variant<float, Vec4>;

struct ShaderSource {
  std::string name;
  std::vector<ShaderPass> passes;
  std::map<std::string, ShaderDefault, std::less<>> defaults;
};

// A named, linked set of passes. Compile and link errors are logged with the shader's name.
class Shader {
 public:
  struct Uniform {
    int location = -1;
    unsigned type = 0;  // GL type enum
    int size = 1;       // array length
  };

  static std::shared_ptr<Shader> Create(const ShaderSource& source);
  // A built-in shader by name, compiled once per context; null with an error for unknown names.
  static std::shared_ptr<Shader> Find(std::string_view name);

  const std::string& Name() const { return name_; }
  // Built in the live context (a shader kept past its display cannot draw).
  bool IsCurrent() const { return !passes_.empty() && passes_.front().program.IsCurrent(); }
  int PassCount() const { return static_cast<int>(passes_.size()); }
  unsigned Program(int pass) const { return passes_[static_cast<size_t>(pass)].program.id(); }
  BlendMode Blend(int pass) const { return passes_[static_cast<size_t>(pass)].blend; }
  // Active uniforms of a pass by name (arrays without their "[0]"), read once at link time.
  const std::map<std::string, Uniform, std::less<>>& Uniforms(int pass) const {
    return passes_[static_cast<size_t>(pass)].uniforms;
  }
  // -1 when the pass does not use the uniform.
  int UniformLocation(int pass, std::string_view name) const;
  const ShaderDefault* Default(std::string_view property) const;

 private:
  struct Pass {
    GlObject program;
    BlendMode blend = BlendMode::Off;
    std::map<std::string, Uniform, std::less<>> uniforms;
  };
  Shader() = default;

  std::string name_;
  std::vector<Pass> passes_;
  std::map<std::string, ShaderDefault, std::less<>> defaults_;
};

}  // namespace engine
