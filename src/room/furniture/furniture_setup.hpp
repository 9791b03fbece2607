#pragma once
// FurnitureSetup: builds a live piece of furniture from nothing but its item id (and, for a stored
// piece, its unique id): the object template by category and width, the 3D model of its asset
// record with materials from the texture data, its visual effects, colliders sized from the item's
// furniture data and a navigation obstacle; then, for an item with a main function, what the
// function makes of the piece (FunctionFurnitureSetup). Everything a piece loads is held by the content under
// the piece's unique id and released with it.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "protocol/item_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

struct AssetData3D;
class BaseFurnitureObject;
class FunctionFurnitureSetup;
class FurnitureManager;
class GridSystem;
class ItemDataContainer;
class RoomManager;
class Segment;
class TextureAndMaterialSetup;

class FurnitureSetup {
 public:
  enum class FurniturePrefabType : std::int32_t { FurniturePrefab = 0, FurnitureSeat2Prefab = 1, FurnitureSeat3Prefab = 2 };

  static constexpr std::string_view DefaultFurniturePrefabPath = "Prefabs/Furniture/";
  static constexpr std::string_view FurnitureModelPath = "Graphic/furniture/{0}/{1}/model/{2}";
  static constexpr std::string_view FurnitureTexturePath = "Graphic/furniture/{0}/{1}/texture/{2}";
  static constexpr std::string_view VfxPath = "Graphic/vfx/vfx_prefabs/";
  static constexpr std::string_view FurnitureAnimationPath = "Furniture/Animation/{0}/AnimState";

  FurnitureSetup(ItemDataContainer& itemDataContainer, FurnitureManager& furnitureManager, Segment* segment,
                 GridSystem& gridSystem, RoomManager* roomManager, TextureAndMaterialSetup& textureAndMaterialSetup);
  ~FurnitureSetup();
  FurnitureSetup(const FurnitureSetup&) = delete;
  FurnitureSetup& operator=(const FurnitureSetup&) = delete;

  // The most recently constructed set-up, or null.
  static FurnitureSetup* Instance() { return instance; }

  // The piece of the item with its asset record (looked up under the item id itself), or null.
  BaseFurnitureObject* CreateAndSetupFurniture(const std::string& itemId, const std::string& guId);
  BaseFurnitureObject* SetupFurnitureObject(const std::string& itemId, const AssetData3D* assetData3D,
                                            const std::string& guId);
  static FurniturePrefabType GetFurniturePrefabType(ItemSubtype subtype, std::int32_t sizeWidth);
  static std::string GetGuId(const std::string& id);
  // Builds the model; on failure the whole piece is destroyed.
  bool TrySetupModelFurnitureByAsset3D(const AssetData3D& assetData3D, BaseFurnitureObject* furnitureObject);
  static bool SetupModelFurnitureByAsset3D(const AssetData3D& assetData3D, BaseFurnitureObject* furnitureObject);
  lv::engine::GameObject* InstantiateFurnitureModel(const std::string& modelId, const std::string& guId,
                                                    lv::engine::Transform* parent);
  void SetupAnimation(const std::string& modelId, lv::engine::GameObject* modelObject, const std::string& guId);
  std::vector<lv::engine::Ref<lv::engine::GameObject>> SetupFurnitureVFX(lv::engine::Transform* parent,
                                                                         const std::string& vfxId,
                                                                         const std::string& key);
  // The object and every descendant on the layer (nothing for a negative layer).
  static void SetLayerRecursively(lv::engine::GameObject* object, int layer);
  void AddAvoidUnderObject(BaseFurnitureObject* furnitureObject);
  void RemoveFurniture(BaseFurnitureObject* roomObject);
  // A new piece from the bag or the shop, placed near the room's origin cell; false (nothing left
  // behind) when it cannot be built or placed.
  lv::engine::Task<bool> InstantiateNewFurniture(std::string itemId);

  // The content address (without extension) of a model or texture id: its category's type and
  // subtype names fill the pattern.
  std::string AddressOf(std::string_view pattern, const std::string& id) const;

  // The handlers of function furniture of this construction.
  ::Lumaville::FunctionFurnitureSetup& FunctionFurnitureSetup() const { return *functionFurnitureSetup; }

  // Registers the three object templates under "Prefabs/Furniture/<type name>" and those of the
  // function furniture.
  static void RegisterTemplates();
  static std::string TemplatePath(FurniturePrefabType type);

 private:
  static inline FurnitureSetup* instance = nullptr;

  std::int32_t FurnitureObjectLayer;
  ItemDataContainer& itemDataContainer;
  FurnitureManager& furnitureManager;
  lv::engine::Ref<Segment> segment;
  GridSystem& gridSystem;
  RoomManager* roomManager;
  TextureAndMaterialSetup& textureAndMaterialSetup;
  std::unique_ptr<::Lumaville::FunctionFurnitureSetup> functionFurnitureSetup;
};

}  // namespace Lumaville
