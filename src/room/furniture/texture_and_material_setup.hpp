#pragma once
// The materials of furniture (and of walls, floors and backgrounds) from the texture data of a 3D
// asset record: entries separated by ",", one per material slot in slot order, each "first texture
// id[:shader name[:second texture id]]". Entries without a shader copy the default material; slots
// beyond the entries take the shadow material.
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/widgets_fwd.hpp"

namespace lv::engine {
class Material;
class Shader;
class Texture;
}  // namespace lv::engine

namespace Lumaville {

// One parsed entry of texture data: its textures (loaded under the key) and its shader.
class FurnitureTexture {
 public:
  FurnitureTexture(const std::string& data, const std::string& key);
  // The texture of the id from "Graphic/furniture/<type>/<subtype>/texture/<id>.png", or null.
  static std::shared_ptr<lv::engine::Texture> LoadTexture(const std::string& textureId, const std::string& key);

  std::shared_ptr<lv::engine::Texture> texture1;
  std::shared_ptr<const lv::engine::Shader> shader;
  std::shared_ptr<lv::engine::Texture> texture2;
};

class TextureAndMaterialSetup {
 public:
  static constexpr const char* DefaultMaterialAddress = "FurnitureDefaultMaterial";
  static constexpr const char* ShadowMaterialAddress = "FurnitureShadowMaterial";
  static constexpr const char* FirstTexturePropertyName = "_BaseMap";
  static constexpr const char* SecondTexturePropertyName = "_BaseMap2";

  // The default material every entry without a shader copies (replaced on every SetDefaultMaterial).
  static std::shared_ptr<lv::engine::Material> DefaultMaterial;
  std::shared_ptr<lv::engine::Material> shadowMaterial;

  // Loads the two materials ("<address>.mat"); a missing one is logged and stays null (a plain
  // material stands in when one is needed).
  void SetDefaultMaterial();
  std::vector<std::shared_ptr<lv::engine::Material>> GenerateMaterial(const std::string& textureData,
                                                                      const std::string& key);
  static std::vector<FurnitureTexture> GetShaderAndShaderFromData(const std::string& textureData,
                                                                  const std::string& key);
  static void SetTexture(const char* propertyName, const std::shared_ptr<lv::engine::Texture>& texture,
                         lv::engine::Material& material);
  // The generated materials in slot order, the shadow material beyond them; a generated material
  // without a colour takes its slot's old one (the model's own). Nothing for none.
  void ApplyMaterialToModel(lv::engine::GameObject* modelObject,
                            const std::vector<std::shared_ptr<lv::engine::Material>>& materials);
  // The materials of the object's mesh renderer are destroyed (their textures stay with the
  // content group they were loaded under).
  static void ReleaseTextureAndMaterial(const std::string& previousModelId, lv::engine::GameObject* objectToRelease);
  static bool TryGetMaterials(lv::engine::GameObject* gameObject,
                              std::vector<std::shared_ptr<lv::engine::Material>>& materials);
};

}  // namespace Lumaville
