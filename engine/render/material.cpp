/*
 * Keeps a shader plus a map of values set by name, and answers reads from the map first. The
 * property setters replace whatever the name held, even a value of another type. The float and
 * vector getters convert between those two types, then fall back to the shader's default; textures
 * have no such fallback. A null shader is accepted, and reads then see only the map.
 */
#include "engine/render/material.h"

namespace engine {

Material::Material(std::shared_ptr<Shader> shader, std::string name)
    : shader_(std::move(shader)), name_(std::move(name)) {
  // Reads shader_ because the parameter has already been moved from.
  if (name_.empty() && shader_) name_ = shader_->Name();
}

std::shared_ptr<Material> Material::FromShader(std::string_view shader_name) {
  auto shader = Shader::Find(shader_name);
  if (!shader) return nullptr;
  return std::make_shared<Material>(std::move(shader));
}

void Material::SetFloat(std::string_view property, float value) {
  properties_.insert_or_assign(std::string(property), value);
}

void Material::SetVector(std::string_view property, Vec4 value) {
  properties_.insert_or_assign(std::string(property), value);
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  properties_.insert_or_assign(std::string(property), std::move(texture));
}

float Material::GetFloat(std::string_view property) const {
  if (auto it = properties_.find(property); it != properties_.end()) {
    if (auto* f = std::get_if<float>(&it->second)) return *f;
    // A vector read as a float gives its x, so (2, 3, 4, 5) reads as 2; a texture under this name
    // matches neither type and falls through to the shader's default.
    if (auto* v = std::get_if<Vec4>(&it->second)) return v->x;
  }
  if (shader_) {
    if (const ShaderDefault* d = shader_->Default(property)) {
      if (auto* f = std::get_if<float>(d)) return *f;
      return std::get<Vec4>(*d).x;
    }
  }
  return 0.0f;
}

Vec4 Material::GetVector(std::string_view property) const {
  if (auto it = properties_.find(property); it != properties_.end()) {
    if (auto* v = std::get_if<Vec4>(&it->second)) return *v;
    // A float fills all four components: 2 reads as (2, 2, 2, 2).
    if (auto* f = std::get_if<float>(&it->second)) return {*f, *f, *f, *f};
  }
  if (shader_) {
    if (const ShaderDefault* d = shader_->Default(property)) {
      if (auto* v = std::get_if<Vec4>(d)) return *v;
      const float f = std::get<float>(*d);
      return {f, f, f, f};
    }
  }
  return {};
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  if (auto it = properties_.find(property); it != properties_.end()) {
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(&it->second)) return *t;
  }
  return nullptr;
}

bool Material::HasProperty(std::string_view property) const { return properties_.contains(property); }

bool Material::Reads(const Texture* texture) const {
  // Without this test, a property holding a null texture would match a null argument.
  if (texture == nullptr) return false;
  for (const auto& [name, value] : properties_) {
    if (auto* t = std::get_if<std::shared_ptr<Texture>>(&value); t && t->get() == texture) return true;
  }
  return false;
}

}  // namespace engine
