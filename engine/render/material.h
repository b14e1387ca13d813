#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/math.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"
#include "engine/render/vector4.h"

namespace engine {

// A shader with named properties. Copying a material copies its property values; textures are
// shared, not duplicated. Unset properties read as the shader's defaults.
class Material {
 public:
  using Value = std::variant<float, Vec4, std::shared_ptr<Texture>>;

  explicit Material(std::shared_ptr<Shader> shader, std::string name = "");
  // A material on a built-in shader (Shader::Find).
  static std::shared_ptr<Material> FromShader(std::string_view shader_name);

  const std::shared_ptr<Shader>& GetShader() const { return shader_; }
  void SetShader(std::shared_ptr<Shader> shader) { shader_ = std::move(shader); }
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }

  void SetFloat(std::string_view property, float value);
  void SetVector(std::string_view property, Vec4 value);
  void SetColor(std::string_view property, Color value) { SetVector(property, Vec4(value)); }
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);

  float GetFloat(std::string_view property) const;
  Vec4 GetVector(std::string_view property) const;
  Color GetColor(std::string_view property) const { return GetVector(property).ToColor(); }
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  // Set on this material (not merely defaulted by the shader).
  bool HasProperty(std::string_view property) const;

  // The main colour and texture: "_Color" and "_MainTex".
  Color GetColor() const { return GetColor("_Color"); }
  void SetColor(Color value) { SetColor("_Color", value); }
  std::shared_ptr<Texture> MainTexture() const { return GetTexture("_MainTex"); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }

  const std::map<std::string, Value, std::less<>>& Properties() const { return properties_; }
  // True when some texture property is `texture` (a pass through this material reads it).
  bool Reads(const Texture* texture) const;

 private:
  std::shared_ptr<Shader> shader_;
  std::string name_;
  std::map<std::string, Value, std::less<>> properties_;
};

}  // namespace engine
