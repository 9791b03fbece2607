/*
 * Turns a texture data string into materials and puts them in the slots of a model's renderer.
 * SetDefaultMaterial comes first, because GenerateMaterial copies the default material and
 * ApplyMaterialToModel fills spare slots with the shadow one. GenerateMaterial parses the string
 * into FurnitureTexture entries, which load their textures as they are built, and makes one
 * material per entry. ReleaseTextureAndMaterial later destroys what the mesh renderer holds. The
 * default material is shared by all instances, while the shadow material belongs to one.
 */
#include "room/furniture/texture_and_material_setup.hpp"

#include "base/text.hpp"
#include "content/addressable_helper.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "engine/game_object.hpp"
#include "engine/material.hpp"
#include "engine/renderer.hpp"
#include "engine/texture.hpp"
#include "engine/transform.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "services/content/assets.hpp"

namespace Lumaville {

namespace content = lv::services::content;

std::shared_ptr<lv::engine::Material> TextureAndMaterialSetup::DefaultMaterial;

namespace {

std::shared_ptr<lv::engine::Material> LoadMaterial(const char* address) {
  auto asset = ResourcesHelper::LoadWithExtension<content::MaterialAsset>(address, AddressableHelper::MaterialExtension);
  return asset ? asset->material() : nullptr;
}

// A mesh renderer on the object itself wins; the search for a skinned one among the children runs
// only without it.
lv::engine::Renderer* ModelRenderer(lv::engine::GameObject* model) {
  if (model == nullptr) return nullptr;
  if (auto* mesh = model->GetComponent<lv::engine::MeshRenderer>()) return mesh;
  return model->GetComponentInChildren<lv::engine::SkinnedMeshRenderer>(true);
}

}  // namespace

// Fields count by position and an empty one leaves its member null: the fields "7", "" and "9"
// give two textures and no shader.
FurnitureTexture::FurnitureTexture(const std::string& data, const std::string& key) {
  const std::vector<std::string> fields = lv::Split(data, ':');
  if (!fields.empty() && !fields[0].empty()) texture1 = LoadTexture(fields[0], key);
  if (fields.size() > 1 && !fields[1].empty()) shader = lv::engine::Shader::Find(fields[1]);
  if (fields.size() > 2 && !fields[2].empty()) texture2 = LoadTexture(fields[2], key);
}

std::shared_ptr<lv::engine::Texture> FurnitureTexture::LoadTexture(const std::string& textureId, const std::string& key) {
  FurnitureSetup* setup = FurnitureSetup::Instance();
  // The address comes from the FurnitureSetup instance, so before that exists the entry simply has
  // no texture.
  if (setup == nullptr) return nullptr;
  const std::string address = setup->AddressOf(FurnitureSetup::FurnitureTexturePath, textureId);
  auto asset = ResourcesHelper::LoadWithExtension<content::TextureAsset>(address, AddressableHelper::SpriteExtension, key);
  return asset ? asset->texture() : nullptr;
}

void TextureAndMaterialSetup::SetDefaultMaterial() {
  DefaultMaterial = LoadMaterial(DefaultMaterialAddress);
  shadowMaterial = LoadMaterial(ShadowMaterialAddress);
}

std::vector<FurnitureTexture> TextureAndMaterialSetup::GetShaderAndShaderFromData(const std::string& textureData,
                                                                                  const std::string& key) {
  std::vector<FurnitureTexture> entries;
  if (textureData.empty()) return entries;
  for (const std::string& entry : lv::Split(textureData, ',')) entries.emplace_back(entry, key);
  return entries;
}

std::vector<std::shared_ptr<lv::engine::Material>> TextureAndMaterialSetup::GenerateMaterial(
    const std::string& textureData, const std::string& key) {
  std::vector<std::shared_ptr<lv::engine::Material>> materials;
  for (const FurnitureTexture& entry : GetShaderAndShaderFromData(textureData, key)) {
    std::shared_ptr<lv::engine::Material> material;
    // A shader that was not named or not found leaves this null and moves the entry on to the
    // default material. Both branches build a new object, so the textures set below do not reach
    // DefaultMaterial or another entry.
    if (entry.shader) {
      material = std::make_shared<lv::engine::Material>(*entry.shader);
    } else if (DefaultMaterial) {
      material = std::make_shared<lv::engine::Material>(*DefaultMaterial);
    } else {
      material = std::make_shared<lv::engine::Material>("Universal Render Pipeline/Lit");
    }
    if (entry.texture1) material->name = entry.texture1->name + "_material";
    SetTexture(FirstTexturePropertyName, entry.texture1, *material);
    SetTexture(SecondTexturePropertyName, entry.texture2, *material);
    // Pushed even when the entry has no texture, so that entry i stays material i and lands in
    // slot i.
    materials.push_back(std::move(material));
  }
  return materials;
}

void TextureAndMaterialSetup::SetTexture(const char* propertyName, const std::shared_ptr<lv::engine::Texture>& texture,
                                         lv::engine::Material& material) {
  // A null texture is skipped, which keeps whatever the copied material already had under that
  // property.
  if (texture) material.SetTexture(propertyName, texture);
}

void TextureAndMaterialSetup::ApplyMaterialToModel(lv::engine::GameObject* modelObject,
                                                   const std::vector<std::shared_ptr<lv::engine::Material>>& materials) {
  // Empty texture data yields no materials, and the model then keeps its own instead of turning
  // wholly to shadow.
  if (materials.empty()) return;
  lv::engine::Renderer* renderer = ModelRenderer(modelObject);
  if (renderer == nullptr) return;
  const std::vector<std::shared_ptr<lv::engine::Material>>& before = renderer->sharedMaterials();
  // The renderer decides the slot count. With 3 slots and 2 materials, slots 0 and 1 take the
  // generated ones and slot 2 the shadow; with 1 slot the second material goes unused. The new
  // list is built apart because the old materials are still read in the loop.
  std::vector<std::shared_ptr<lv::engine::Material>> slots(before.size());
  for (std::size_t i = 0; i < slots.size(); ++i) {
    slots[i] = i < materials.size() ? materials[i] : shadowMaterial;
    // The model's own colour (its record's) stays with the slot's new material, unless that has one.
    const std::shared_ptr<lv::engine::Material>& own = before[i];
    // The index test keeps the slot's old colour off the shadow material, which several slots may
    // share.
    if (i < materials.size() && slots[i] && own && own->HasProperty(lv::engine::Material::kColor) &&
        !slots[i]->HasProperty(lv::engine::Material::kColor)) {
      slots[i]->SetColor(lv::engine::Material::kColor, own->color());
    }
  }
  renderer->SetSharedMaterials(std::move(slots));
}

void TextureAndMaterialSetup::ReleaseTextureAndMaterial(const std::string& previousModelId,
                                                        lv::engine::GameObject* objectToRelease) {
  (void)previousModelId;
  std::vector<std::shared_ptr<lv::engine::Material>> materials;
  if (!TryGetMaterials(objectToRelease, materials)) return;
  for (const auto& material : materials) {
    if (!material) continue;
    // The textures stay held by the content under their piece's key until that group is released.
    material->Destroy();
  }
}

// On false the output vector is left as it was; on true it receives a copy of the renderer's list,
// which may hold null entries.
bool TextureAndMaterialSetup::TryGetMaterials(lv::engine::GameObject* gameObject,
                                              std::vector<std::shared_ptr<lv::engine::Material>>& materials) {
  auto* renderer = gameObject ? gameObject->GetComponent<lv::engine::MeshRenderer>() : nullptr;
  if (renderer == nullptr) return false;
  materials = renderer->sharedMaterials();
  return true;
}

}  // namespace Lumaville
