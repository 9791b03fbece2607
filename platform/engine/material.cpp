/*
 * Keeps a process-wide list of shaders found by name, and the per-material property maps. The
 * shader list is shared and locked by a mutex; materials have no lock of their own. A material
 * refers to its shader by name alone and does not consult the list, so it can name a shader that
 * was never registered. Properties live in one map per kind, so the same name can hold a colour
 * and a float at once.
 */
#include "engine/material.hpp"

#include <algorithm>
#include <mutex>

#include "engine/texture.hpp"

namespace lv::engine {

namespace {

struct ShaderRegistry {
  std::mutex mutex;
  std::vector<std::shared_ptr<const Shader>> shaders;

  ShaderRegistry() { Reset(); }
  // Does not lock: ResetForTests calls it with the mutex held, and the constructor runs before the
  // registry can be reached by others.
  void Reset() {
    shaders.clear();
    for (std::string_view name : Shader::kDefaultShaderNames) shaders.push_back(std::make_shared<Shader>(std::string(name)));
  }
};

ShaderRegistry& Shaders() {
  static ShaderRegistry registry;
  return registry;
}

}  // namespace

std::shared_ptr<const Shader> Shader::Find(std::string_view name) {
  ShaderRegistry& registry = Shaders();
  std::lock_guard lock(registry.mutex);
  auto it = std::find_if(registry.shaders.begin(), registry.shaders.end(),
                         [&](const std::shared_ptr<const Shader>& s) { return s->name() == name; });
  return it == registry.shaders.end() ? nullptr : *it;
}

void Shader::Register(std::string_view name) {
  // Find locks the same mutex and releases it before returning, so it has to be called before the
  // lock below; calling it under that lock would deadlock.
  if (name.empty() || Find(name)) return;
  ShaderRegistry& registry = Shaders();
  std::lock_guard lock(registry.mutex);
  registry.shaders.push_back(std::make_shared<Shader>(std::string(name)));
}

std::vector<std::string> Shader::RegisteredNames() {
  ShaderRegistry& registry = Shaders();
  std::lock_guard lock(registry.mutex);
  std::vector<std::string> names;
  for (const auto& s : registry.shaders) names.push_back(s->name());
  return names;
}

void Shader::ResetForTests() {
  ShaderRegistry& registry = Shaders();
  std::lock_guard lock(registry.mutex);
  // Pointers handed out by Find stay valid, but a later Find returns newly made objects, so
  // compare shaders by name across a reset.
  registry.Reset();
}

Material::Material(std::string shaderName) : shaderName_(std::move(shaderName)) {}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
  if (!texture) {
    // Erasing the entry, rather than storing null, makes HasProperty answer false for it unless
    // another map has the name.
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

void Material::SetInt(std::string_view property, int value) { ints_.insert_or_assign(std::string(property), value); }

int Material::GetInt(std::string_view property) const {
  auto it = ints_.find(property);
  return it == ints_.end() ? 0 : it->second;
}

void Material::SetVector(std::string_view property, Vector4 value) {
  vectors_.insert_or_assign(std::string(property), value);
}

Vector4 Material::GetVector(std::string_view property) const {
  auto it = vectors_.find(property);
  return it == vectors_.end() ? Vector4{0, 0, 0, 0} : it->second;
}

bool Material::HasProperty(std::string_view property) const {
  return textures_.contains(property) || colors_.contains(property) || floats_.contains(property) ||
         ints_.contains(property) || vectors_.contains(property);
}

void Material::Destroy() {
  textures_.clear();
  colors_.clear();
  floats_.clear();
  ints_.clear();
  vectors_.clear();
  destroyed_ = true;
}

void Material::CopyPropertiesFromMaterial(const Material& other) {
  // Whole maps are replaced, not merged: a property set here but absent in the other material is
  // gone afterwards. The name and the destroyed flag are left alone.
  textures_ = other.textures_;
  colors_ = other.colors_;
  floats_ = other.floats_;
  ints_ = other.ints_;
  vectors_ = other.vectors_;
}

}  // namespace lv::engine
