#pragma once
// Material: what a renderer draws with. A shader name and the properties the shader reads
// (textures, colours, floats, ints and vectors by property name). Headless: nothing is compiled;
// Graphics::Blit runs the shader function registered under the shader name (graphics.hpp).
// Shader::Find looks a shader up by name among the shaders the project registers.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace lv::engine {

class Texture;

// A shader by name. The registry holds the names the project's materials may name; Find answers
// only those.
class Shader {
 public:
  explicit Shader(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  // The registered shader of that name (exact), or null.
  static std::shared_ptr<const Shader> Find(std::string_view name);
  // Adds a name to the registry (an existing name keeps its shader).
  static void Register(std::string_view name);
  // Every registered name, in registration order.
  static std::vector<std::string> RegisteredNames();
  // Back to the project's shaders (tests).
  static void ResetForTests();

  // The project's shaders, registered from the start.
  static constexpr std::string_view kDefaultShaderNames[] = {
      "Universal Render Pipeline/Lit", "Universal Render Pipeline/Unlit", "Sprites/Default", "UI/Default",
      "VertexColorAlpha", "Shader Graphs/Shader_offset01", "Shader Graphs/FurnitureDefault", "Shader Graphs/Shadow"};

 private:
  std::string name_;
};

class Material {
 public:
  explicit Material(std::string shaderName);
  explicit Material(const Shader& shader) : Material(shader.name()) {}
  // A copy of every property; the copy is named like the source.
  Material(const Material& other) = default;
  Material& operator=(const Material& other) = default;

  std::string name;
  const std::string& shaderName() const { return shaderName_; }

  // Textures are shared, not owned: setting null clears the property.
  void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
  std::shared_ptr<Texture> GetTexture(std::string_view property) const;
  void SetColor(std::string_view property, Color color);
  // White for a colour never set.
  Color GetColor(std::string_view property) const;
  void SetFloat(std::string_view property, float value);
  // 0 for a float never set.
  float GetFloat(std::string_view property) const;
  void SetInt(std::string_view property, int value);
  // 0 for an int never set.
  int GetInt(std::string_view property) const;
  void SetVector(std::string_view property, Vector4 value);
  // Zero for a vector never set.
  Vector4 GetVector(std::string_view property) const;
  bool HasProperty(std::string_view property) const;

  // Destroys the material: its properties are dropped and destroyed() reads true; holders of the
  // pointer still reach the (empty) object.
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // "_MainTex" and "_Color".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
  Color color() const { return GetColor(kColor); }

  // Copies every property of another material over this one's (the shader stays).
  void CopyPropertiesFromMaterial(const Material& other);

  static constexpr std::string_view kMainTex = "_MainTex";
  static constexpr std::string_view kColor = "_Color";

 private:
  std::string shaderName_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, Vector4, std::less<>> vectors_;
  bool destroyed_ = false;
};

}  // namespace lv::engine
