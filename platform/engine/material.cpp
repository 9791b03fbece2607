#include "engine/material.hpp"

#include "engine/texture.hpp"

namespace lv::engine {

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (!texture) {
    if (auto it = textures_.find(property); it != textures_.end()) textures_.erase(it);
    return;
  }
  textures_.insert_or_assign(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
  auto it = textures_.find(property);
  return it == textures_.end() ? nullptr : it->second;
}

void Material::SetColor(std::string_view property, Color color) { colors_.insert_or_assign(std::string(property), color); }

Color Material::GetColor(std::string_view property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::white() : it->second;
}

void Material::SetFloat(std::string_view property, float value) { floats_.insert_or_assign(std::string(property), value); }

float Material::GetFloat(std::string_view property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.f : it->second;
}

bool Material::HasProperty(std::string_view property) const {
  return textures_.contains(property) || colors_.contains(property) || floats_.contains(property);
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  textures_ = other.textures_;
  colors_ = other.colors_;
  floats_ = other.floats_;
}

}  // namespace lv::engine
