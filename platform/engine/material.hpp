#pragma once
// Material: what a renderer draws with. A shader name and the properties the shader reads
// (textures, colours and floats by property name). Headless: nothing is compiled; Graphics::Blit
// runs the shader function registered under the shader name (graphics.hpp).
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace lv::engine {

class Texture;

class Material {
 public:
  explicit Material(std::string shaderName);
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
  bool HasProperty(std::string_view property) const;

  // "_MainTex" and "_Color".
  std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTex); }
  void SetMainTexture(std::shared_ptr<Texture> texture) { SetTexture(kMainTex, std::move(texture)); }
  Color color() const { return GetColor(kColor); }

  // Copies the textures, colours and floats of another material over this one's (the shader stays).
  void CopyPropertiesFromMaterial(const Material& other);

  static constexpr std::string_view kMainTex = "_MainTex";
  static constexpr std::string_view kColor = "_Color";

 private:
  std::string shaderName_;
  std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, float, std::less<>> floats_;
};

}  // namespace lv::engine
