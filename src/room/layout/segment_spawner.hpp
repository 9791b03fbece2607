#pragma once
// SegmentSpawner: builds a stored layout (RoomData) into the room segment: the floor, wallpaper and
// background models, the walking area with its navigation surface, the grid over it and the
// furniture, built one piece per frame on a load and all at once on a reset to the last saved
// layout. The shown layout holds the applied component ids and, in its list, only the stored pieces
// that could not be built (a save sends them with the built pieces). A component model stays while its model id is unchanged and is released (content,
// textures and materials) as soon as it is replaced. Owned by one RoomManager, made on its first
// load with a segment and bound to that segment. Main thread.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/event.hpp"
#include "protocol/item_enums.hpp"
#include "engine/object.hpp"
#include "engine/tasks/task.hpp"
#include "engine/ui/widgets_fwd.hpp"

namespace Lumaville {

struct AssetData3D;
class BaseFurnitureObject;
class FurnitureInstanceData;
class FurnitureManager;
class FurnitureSetup;
class GridSystem;
class ItemDataContainer;
class RoomData;
class RoomManager;
class Segment;
class TextureAndMaterialSetup;
class WalkingArea;

// The component models now shown: model id and scene object of the floor, wallpaper and background.
struct SegmentRoomObject {
  std::string currentFloorModelId;
  lv::engine::Ref<lv::engine::GameObject> FloorObject;
  std::string currentWallObjectId;
  lv::engine::Ref<lv::engine::GameObject> WallObject;
  std::string currentBgObjectId;
  lv::engine::Ref<lv::engine::GameObject> BgObject;
};

class SegmentSpawner {
 public:
  using FurnitureList = std::vector<std::shared_ptr<FurnitureInstanceData>>;

  static constexpr std::string_view FurnitureModelPath = "Graphic/furniture/{0}/{1}/model/{2}";
  static constexpr std::string_view SegmentObjectLayerName = "FurnitureBlock";

  // Raised each time a whole furniture list has been built (an empty one too, a null one never).
  static inline lv::Event<> OnCompleteFurnituresSetup;

  SegmentSpawner();
  ~SegmentSpawner();
  SegmentSpawner(const SegmentSpawner&) = delete;
  SegmentSpawner& operator=(const SegmentSpawner&) = delete;

  // Binds the segment and the manager; makes the furniture builder over the main game's item data
  // and sets its default materials.
  void SetupComponent(RoomManager* roomManager, Segment* segment);

  // Builds a whole layout: a new shown layout with the area id, the four components, the grid, the
  // room's plant and machine states, the furniture (one piece a frame), the navigation surface; the
  // layout becomes the last saved one.
  lv::engine::Task<void> ApplyRoomData(std::shared_ptr<RoomData> roomData);
  // The four components of the layout (an unknown id removes that component).
  void ApplyMainSegmentData(const RoomData& roomData);
  void ApplyRoomMainComponent(const AssetData3D* floor, const AssetData3D* wall, const AssetData3D* background,
                              const AssetData3D* walkingArea);
  // One component the editor chose, by its subtype (wallpaper, floor, walking area, background).
  void SpawnRoomMainComponent(const std::string& itemId, ItemSubtype subtype);
  // The list at once (nothing without a grid or a list).
  void SpawnRoomObjects(const FurnitureList* list);
  // The list one piece per frame (nothing without a grid or a list).
  lv::engine::Task<void> SpawnRoomObjectsRoutine(std::shared_ptr<const FurnitureList> list);
  void ClonePreviousRoomData(const RoomData& data);
  // Everything back to the last saved layout within the frame.
  void ResetAllRoomObject();
  // Releases the object's materials and the content kept under the model id, and destroys it now.
  static void ReleasePreviousObject(const std::string& modelId, lv::engine::GameObject* object);
  // The segment's furniture and grid containers to that world position.
  void SetPositionContainer(float x, float y, float z);

  void CreateAndSetupFloor(const AssetData3D* asset);
  void CreateAndSetupWall(const AssetData3D* asset);
  void CreateAndSetupBg(const AssetData3D* asset);
  void CreateAndSetupWalkingArea(const AssetData3D* asset);

  ::Lumaville::FurnitureManager& FurnitureManager() { return *furnitureManager; }
  ::Lumaville::GridSystem& GridSystem() { return *gridSystem; }
  ::Lumaville::FurnitureSetup* FurnitureSetup() const { return furnitureSetup.get(); }
  const std::shared_ptr<RoomData>& CurrentRoomData() const;
  const std::shared_ptr<RoomData>& PreviousRoomData() const;
  const SegmentRoomObject& CurrentSegmentRoomObject() const { return currentSegmentRoomObject; }
  Segment* BoundSegment() const { return segment.Get(); }

 private:
  lv::engine::GameObject* InstantiateMainRoomComponentModel(const std::string& modelId,
                                                            lv::engine::Transform* parent,
                                                            lv::engine::GameObject* previousObject,
                                                            const std::string& previousModelId, bool resetPosition);
  // Applies one of the three model components; `id` and the current pair are the shown layout's
  // id and the shown model of that component.
  void CreateAndSetupModelComponent(const AssetData3D* asset, std::optional<std::string>& id,
                                    std::string& currentModelId, lv::engine::Ref<lv::engine::GameObject>& current,
                                    lv::engine::GameObject* container, bool resetPosition, bool withEffects);
  void InstantiateFurnitureData(const FurnitureList& list);
  void InitPiece(BaseFurnitureObject* furniture, const FurnitureInstanceData& data);
  // A stored piece no object could be built for stays in the shown layout's list, so that a save
  // writes it back as it was.
  void KeepUnbuiltPiece(const std::shared_ptr<FurnitureInstanceData>& data);
  // Without a grid no piece is built: the whole list is kept.
  void KeepUnbuiltPieces(const FurnitureList& list);
  // A component without a model keeps its stored id in the shown layout, so that a save keeps it.
  void KeepUnshownComponentIds(const RoomData& roomData);
  WalkingArea* Walking() const;
  const AssetData3D* AssetOf(const std::optional<std::string>& itemId) const;

  SegmentRoomObject currentSegmentRoomObject;
  std::unique_ptr<TextureAndMaterialSetup> textureAndMaterialSetup;
  lv::engine::Ref<Segment> segment;
  RoomManager* roomManager = nullptr;
  ItemDataContainer* itemDataContainer = nullptr;
  std::unique_ptr<::Lumaville::FurnitureManager> furnitureManager;
  std::unique_ptr<::Lumaville::GridSystem> gridSystem;
  std::unique_ptr<::Lumaville::FurnitureSetup> furnitureSetup;
  // Gone with this object: its coroutines look at it after each wait and end when it is gone.
  std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

}  // namespace Lumaville
