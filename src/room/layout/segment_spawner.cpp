/*
 * Turns a stored room layout into objects in the bound segment and can put the last saved layout
 * back. SetupComponent has to run first, because it supplies the manager, the item data and the
 * furniture builder that the rest reads. ApplyRoomData is the load path: components first, then
 * the grid, the plant and machine states, the furniture and the navigation surface, and last a
 * clone kept as the saved layout. ResetAllRoomObject rebuilds from that clone without waiting a
 * frame. Along the way the applied ids and the unbuilt pieces go into the manager's shown layout,
 * while the built pieces are tracked by the furniture manager.
 */
#include "room/layout/segment_spawner.hpp"

#include <algorithm>
#include <utility>

#include "base/format.hpp"
#include "content/addressable_helper.hpp"
#include "core/enum_utils.hpp"
#include "core/main_game_message.hpp"
#include "data/game_database.hpp"
#include "data/item_data_container.hpp"
#include "data/records/room_records.hpp"
#include "engine/debug.hpp"
#include "engine/game_object.hpp"
#include "engine/layer_mask.hpp"
#include "engine/mesh.hpp"
#include "engine/physics/collider.hpp"
#include "engine/renderer.hpp"
#include "engine/tasks/awaiters.hpp"
#include "engine/transform.hpp"
#include "net/realtime/network_service.hpp"
#include "room/furniture/base_furniture_object.hpp"
#include "room/furniture/furniture_manager.hpp"
#include "room/furniture/furniture_setup.hpp"
#include "room/furniture/texture_and_material_setup.hpp"
#include "room/grid/grid_system.hpp"
#include "world/level/walking_area.hpp"
#include "room/board/graphic_board.hpp"
#include "room/furniture/machines/machine_furniture.hpp"
#include "room/interaction/resting_furniture.hpp"
#include "room/room_manager.hpp"
#include "room/room_town.hpp"
#include "services/content/assets.hpp"
#include "world/level/segment.hpp"

namespace Lumaville {

namespace content = lv::services::content;
using lv::engine::GameObject;

namespace {

// Lets a missing container pass through as a null parent.
lv::engine::Transform* TransformOf(GameObject* object) { return object != nullptr ? object->transform() : nullptr; }

}  // namespace

// The furniture manager and the grid exist from the start, so their accessors can dereference them
// before a segment is bound. The furniture builder stays null until SetupComponent, which is why
// its users test it.
SegmentSpawner::SegmentSpawner()
    : textureAndMaterialSetup(std::make_unique<TextureAndMaterialSetup>()),
      furnitureManager(std::make_unique<::Lumaville::FurnitureManager>()),
      gridSystem(std::make_unique<::Lumaville::GridSystem>()) {}

// Defined here because the header only forward-declares the types held by unique_ptr, and deleting
// them needs their full definitions.
SegmentSpawner::~SegmentSpawner() = default;

// Replaces the furniture manager made by the constructor but keeps the grid and the material
// setup. A reference taken from FurnitureManager() before this call no longer holds afterwards.
void SegmentSpawner::SetupComponent(RoomManager* manager, Segment* boundSegment) {
  roomManager = manager;
  segment = boundSegment;
  itemDataContainer = &RoomTown::Database().ItemDataContainer();
  furnitureManager = std::make_unique<::Lumaville::FurnitureManager>(boundSegment);
  // The builder is handed the new furniture manager, so that one has to be replaced first.
  furnitureSetup = std::make_unique<::Lumaville::FurnitureSetup>(*itemDataContainer, *furnitureManager, boundSegment,
                                                                 *gridSystem, manager, *textureAndMaterialSetup);
  textureAndMaterialSetup->SetDefaultMaterial();
}

// Both layouts live in the manager, not here. Neither call tests the manager for null, so
// SetupComponent must have bound one.
const std::shared_ptr<RoomData>& SegmentSpawner::CurrentRoomData() const { return roomManager->ShownRoomData(); }
const std::shared_ptr<RoomData>& SegmentSpawner::PreviousRoomData() const { return roomManager->PreviousRoomData(); }

WalkingArea* SegmentSpawner::Walking() const {
  Segment* bound = segment.Get();
  return bound != nullptr ? bound->WakingArea() : nullptr;
}

// Returns a borrowed pointer. Null stands for an absent, empty or unknown id, and the component
// methods take null as an order to remove that component.
const AssetData3D* SegmentSpawner::AssetOf(const std::optional<std::string>& itemId) const {
  if (!itemId || itemId->empty() || itemDataContainer == nullptr) return nullptr;
  return itemDataContainer->Get3DAssetDataByMasterItemId(*itemId).get();
}

lv::engine::Task<void> SegmentSpawner::ApplyRoomData(std::shared_ptr<RoomData> roomData) {
  if (!roomData || roomManager == nullptr) co_return;
  // A fresh shown layout replaces the old one, so ids left from the previous layout cannot make a
  // component look already applied.
  roomManager->SetShownRoomData(std::make_shared<RoomData>(roomData->AreaId.value_or(std::string())));
  ApplyMainSegmentData(*roomData);
  // Has to follow the components: with the stored ids copied in beforehand,
  // CreateAndSetupModelComponent would find its id already equal to the asset's and return without
  // building the model.
  KeepUnshownComponentIds(*roomData);
  Segment* bound = segment.Get();
  WalkingArea* walking = Walking();
  // CreateAndSetupWalkingArea sets up the grid only when it puts in a new area mesh. This call
  // covers the paths where it returned earlier, and passes null when the segment or its walking
  // area is missing.
  gridSystem->Init(walking != nullptr ? walking->MeshRenderer() : nullptr,
                   bound != nullptr ? TransformOf(bound->GridContainer()) : nullptr);
  // The spawner can be destroyed while this coroutine is suspended. After each wait the weak
  // pointer is tested before any member is touched.
  std::weak_ptr<void> life = life_;
  if (NetworkService::CurrentSession() && roomManager->RoomPlantState && roomManager->RoomCraftState) {
    // Plant states are read from storage when there is no dictionary yet. With one present they
    // are just set up again, and that only while a segment is loading.
    if (!roomManager->RoomPlantState->AreaPlantDict()) {
      co_await roomManager->RoomPlantState->LoadPlantStateDataFromStorage();
      if (life.expired()) co_return;
    } else if (MainGameMessageState::CurrentMessage() == MainGameMessage::LoadingSegment) {
      roomManager->RoomPlantState->TrySetOrInitailizePlantAreaDatas(std::nullopt);
    }
    co_await roomManager->RoomCraftState->LoadCraftMachineStateDataFromStorage();
    if (life.expired()) co_return;
  }
  // Without a grid SpawnRoomObjectsRoutine returns at once and would keep nothing, so the stored
  // pieces go into the shown list here. With a grid the routine decides piece by piece, and adding
  // them here too would duplicate them.
  if (!gridSystem->HasGrid()) KeepUnbuiltPieces(roomData->Furnitures);
  // The build spans many frames, so it works on its own copy of the list: adding or removing
  // entries in the layout meanwhile does not disturb it. The pieces themselves are still shared
  // through their pointers.
  auto list = std::make_shared<const FurnitureList>(roomData->Furnitures);
  co_await SpawnRoomObjectsRoutine(list);
  if (life.expired()) co_return;
  // Baked again after the furniture stands, because the bake made with the walking area came
  // before the pieces. The area is looked up anew since the segment may have gone during the
  // waits.
  if (WalkingArea* area = Walking()) area->BakeWalkingArea();
  // Comes last, so a load that ends early leaves the earlier saved layout as the one a reset goes
  // back to.
  ClonePreviousRoomData(*roomData);
  lv::engine::Debug::Log("The room " + roomData->AreaId.value_or(std::string()) + " is built: " +
                         std::to_string(furnitureManager->Count()) + " pieces, " +
                         std::to_string(gridSystem->CellCount()) + " cells");
}

// Fills only the ids that are still unset. For example, a stored wall id "w7" without an asset
// leaves WallId unset after the components are applied, and "w7" is copied in here; an id that was
// applied stays as it is.
void SegmentSpawner::KeepUnshownComponentIds(const RoomData& roomData) {
  RoomData* shown = CurrentRoomData().get();
  if (shown == nullptr) return;
  if (!shown->FloorId) shown->FloorId = roomData.FloorId;
  if (!shown->WallId) shown->WallId = roomData.WallId;
  if (!shown->BackgroundId) shown->BackgroundId = roomData.BackgroundId;
  if (!shown->WalkingAreaId) shown->WalkingAreaId = roomData.WalkingAreaId;
}

void SegmentSpawner::ApplyMainSegmentData(const RoomData& roomData) {
  ApplyRoomMainComponent(AssetOf(roomData.FloorId), AssetOf(roomData.WallId), AssetOf(roomData.BackgroundId),
                         AssetOf(roomData.WalkingAreaId));
}

// The order counts: a missing floor puts the furniture and grid containers at height 0, and the
// walking area, coming last, can then raise them to its own height.
void SegmentSpawner::ApplyRoomMainComponent(const AssetData3D* floor, const AssetData3D* wall,
                                            const AssetData3D* background, const AssetData3D* walkingArea) {
  CreateAndSetupFloor(floor);
  CreateAndSetupWall(wall);
  CreateAndSetupBg(background);
  CreateAndSetupWalkingArea(walkingArea);
}

// Unlike a layout's components, an unknown item is ignored here and does not remove what is shown.
// Other subtypes do nothing.
void SegmentSpawner::SpawnRoomMainComponent(const std::string& itemId, ItemSubtype subtype) {
  const AssetData3D* asset = AssetOf(itemId);
  if (asset == nullptr) return;
  switch (subtype) {
    case ItemSubtype::wallpaper: CreateAndSetupWall(asset); break;
    case ItemSubtype::floor: CreateAndSetupFloor(asset); break;
    case ItemSubtype::walkingarea: CreateAndSetupWalkingArea(asset); break;
    case ItemSubtype::background: CreateAndSetupBg(asset); break;
    default: break;
  }
}

void SegmentSpawner::CreateAndSetupFloor(const AssetData3D* asset) {
  RoomData* shown = CurrentRoomData().get();
  if (shown == nullptr) return;
  Segment* bound = segment.Get();
  CreateAndSetupModelComponent(asset, shown->FloorId, currentSegmentRoomObject.currentFloorModelId,
                               currentSegmentRoomObject.FloorObject, bound ? bound->FloorContainer() : nullptr, true,
                               false);
  // With no floor object, after a removal or a model that did not come up, the containers return
  // to the origin.
  if (currentSegmentRoomObject.FloorObject.Get() == nullptr) SetPositionContainer(0, 0, 0);
}

void SegmentSpawner::CreateAndSetupWall(const AssetData3D* asset) {
  RoomData* shown = CurrentRoomData().get();
  if (shown == nullptr) return;
  Segment* bound = segment.Get();
  CreateAndSetupModelComponent(asset, shown->WallId, currentSegmentRoomObject.currentWallObjectId,
                               currentSegmentRoomObject.WallObject, bound ? bound->WallContainer() : nullptr, true,
                               false);
}

void SegmentSpawner::CreateAndSetupBg(const AssetData3D* asset) {
  RoomData* shown = CurrentRoomData().get();
  if (shown == nullptr) return;
  Segment* bound = segment.Get();
  // Unlike the floor and the wall, the background keeps the local position it was instantiated
  // with and gets the item's visual effects.
  CreateAndSetupModelComponent(asset, shown->BackgroundId, currentSegmentRoomObject.currentBgObjectId,
                               currentSegmentRoomObject.BgObject, bound ? bound->BgContainer() : nullptr, false, true);
}

// Works with two different ids: `id` names the item, `currentModelId` the model it uses. Items can
// share a model, so going from item "a" to item "b", both with model "m1", keeps the scene object
// and changes just its material.
void SegmentSpawner::CreateAndSetupModelComponent(const AssetData3D* asset, std::optional<std::string>& id,
                                                  std::string& currentModelId,
                                                  lv::engine::Ref<GameObject>& current, GameObject* container,
                                                  bool resetPosition, bool withEffects) {
  // No asset means removal. The layout's `id` is left alone, so KeepUnshownComponentIds or a save
  // can still see it.
  if (asset == nullptr) {
    if (GameObject* shownModel = current.Get()) {
      AddressableHelper::ReleaseList(currentModelId);
      lv::engine::Object::DestroyImmediate(shownModel);
    }
    current = nullptr;
    currentModelId.clear();
    return;
  }
  // The item is already applied, so neither the model nor the material is made again.
  if (id && *id == asset->itemId) return;
  // Recorded before the model loads, so the shown layout carries the chosen item whatever the load
  // brings.
  id = asset->itemId;
  GameObject* model =
      InstantiateMainRoomComponentModel(asset->model, TransformOf(container), current.Get(), currentModelId, resetPosition);
  current = model;
  currentModelId = model != nullptr ? asset->model : std::string();
  if (model == nullptr) return;
  textureAndMaterialSetup->ApplyMaterialToModel(model, textureAndMaterialSetup->GenerateMaterial(asset->texture, asset->itemId));
  // The layer goes to the whole hierarchy, not just the root object.
  FurnitureSetup::SetLayerRecursively(model, lv::engine::LayerMask::NameToLayer(SegmentObjectLayerName));
  if (withEffects && itemDataContainer != nullptr && furnitureSetup) {
    if (std::shared_ptr<const RawItemData> raw = itemDataContainer->GetItemDataByItemId(asset->itemId)) {
      furnitureSetup->SetupFurnitureVFX(model->transform(), raw->masterItem.effect.vfx, asset->model);
    }
  }
}

// Returns the object to show: the previous one when it can stay, a new instance, or null when
// there is nothing to show. The caller stores the result in place of the old object, which may be
// destroyed by then.
GameObject* SegmentSpawner::InstantiateMainRoomComponentModel(const std::string& modelId, lv::engine::Transform* parent,
                                                              GameObject* previousObject,
                                                              const std::string& previousModelId, bool resetPosition) {
  if (modelId == previousModelId && previousObject != nullptr) return previousObject;
  // An item without a model clears the component.
  if (modelId.empty()) {
    if (previousObject != nullptr) ReleasePreviousObject(previousModelId, previousObject);
    return nullptr;
  }
  if (furnitureSetup == nullptr) return previousObject;
  // The model id is also the key the content is kept under, so ReleaseList can later release it by
  // that same id.
  auto asset = ResourcesHelper::LoadWithExtension<content::ModelAsset>(
      furnitureSetup->AddressOf(FurnitureModelPath, modelId), AddressableHelper::ModelExtension, modelId);
  GameObject* modelTemplate = asset ? asset->Template() : nullptr;
  if (modelTemplate == nullptr) {
    lv::engine::Debug::LogWarning("The room's model " + modelId + " could not be loaded");
    return previousObject;
  }
  // The old model goes only after the new template is at hand. A failed load returned above and
  // leaves the old one standing.
  if (previousObject != nullptr) ReleasePreviousObject(previousModelId, previousObject);
  GameObject* model = lv::engine::Object::Instantiate(modelTemplate, parent);
  if (model == nullptr) return nullptr;
  model->SetActive(true);
  model->transform()->SetAsFirstSibling();
  if (resetPosition) model->transform()->SetLocalPosition(lv::engine::Vector3{0, 0, 0});
  return model;
}

// The materials are released while the object still exists, since that call needs it; destroying
// comes last.
void SegmentSpawner::ReleasePreviousObject(const std::string& modelId, GameObject* object) {
  if (object == nullptr) return;
  TextureAndMaterialSetup::ReleaseTextureAndMaterial(modelId, object);
  AddressableHelper::ReleaseList(modelId);
  lv::engine::Object::DestroyImmediate(object);
}

void SegmentSpawner::CreateAndSetupWalkingArea(const AssetData3D* asset) {
  WalkingArea* area = Walking();
  RoomData* shown = CurrentRoomData().get();
  if (area == nullptr || shown == nullptr) return;
  if (asset == nullptr) {
    area->ClearNavmeshWalkingArea();
    return;
  }
  // The same item needs no new mesh or grid, just a fresh navigation surface.
  if (shown->WalkingAreaId && *shown->WalkingAreaId == asset->itemId) {
    area->BakeWalkingArea();
    return;
  }
  // The walking area's content is kept under the item id, not the model id, so the old layout id
  // is what releases it. This has to happen before the id is overwritten.
  if (shown->WalkingAreaId && !shown->WalkingAreaId->empty()) AddressableHelper::ReleaseList(*shown->WalkingAreaId);
  shown->WalkingAreaId = asset->itemId;
  // The pattern takes type, subtype and model: a model "m1" gives
  // Graphic/furniture/outdoor/walkingarea/model/m1.
  const std::string address = lv::Format(FurnitureModelPath, lv::EnumName(ItemType::outdoor),
                                         lv::EnumName(ItemSubtype::walkingarea), asset->model);
  auto model = ResourcesHelper::LoadWithExtension<content::ModelAsset>(address, AddressableHelper::ModelExtension,
                                                                      asset->itemId);
  if (!model || !model->mesh()) {
    lv::engine::Debug::LogWarning("The walking area " + asset->model + " could not be loaded");
    return;
  }
  if (GameObject* areaTemplate = model->Template()) {
    const lv::engine::Vector3 at = areaTemplate->transform()->position();
    // Takes x and z from the template but pins the height to 0: a template at (2, 0.3, -1) puts
    // the area at (2, 0, -1).
    area->transform()->SetPosition(lv::engine::Vector3{at.x, 0, at.z});
  }
  // The renderer and the collider get the same mesh, so the visible area and the one that is hit
  // agree.
  if (lv::engine::MeshFilter* filter = area->MeshFilter()) filter->sharedMesh = model->mesh();
  if (lv::engine::MeshCollider* collider = area->MeshCollider()) collider->SetSharedMesh(model->mesh());
  RoomManager* manager = roomManager;
  // Captures the manager and not this spawner, so the callback depends on the manager being alive
  // when it runs.
  area->SetDeselectFurniture([manager] { manager->EndActionCurrentObject(); });
  Segment* bound = segment.Get();
  // The grid is derived from the area's renderer, so it is set up after the area has its new
  // position and mesh.
  gridSystem->Init(area->MeshRenderer(), bound != nullptr ? TransformOf(bound->GridContainer()) : nullptr);
  area->BakeWalkingArea();
  if (itemDataContainer != nullptr) {
    if (std::shared_ptr<const RawItemData> raw = itemDataContainer->GetItemDataByItemId(asset->itemId)) {
      // Lifts furniture and grid by half the item's height: a sizeHeight of 3 gives y = 1.5.
      SetPositionContainer(0, static_cast<float>(raw->masterItem.furniture.sizeHeight) * 0.5f, 0);
    }
  }
}

// Leaves before the completion event when there is no grid or list; callers that must not lose the
// pieces keep them first.
void SegmentSpawner::SpawnRoomObjects(const FurnitureList* list) {
  if (!gridSystem->HasGrid() || list == nullptr) return;
  InstantiateFurnitureData(*list);
}

namespace {

// The pieces lowest first, equal heights in their stored order: a piece's base is built before it.
std::vector<std::shared_ptr<FurnitureInstanceData>> ByHeight(const SegmentSpawner::FurnitureList& list) {
  std::vector<std::shared_ptr<FurnitureInstanceData>> sorted;
  sorted.reserve(list.size());
  // Null entries are dropped here, so the comparison and the build loops can dereference what
  // remains.
  for (const auto& piece : list) {
    if (piece) sorted.push_back(piece);
  }
  // Stable sorting is what keeps equal heights in order: heights 1, 0, 1 come out as the second
  // piece, then the first, then the third.
  std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a->height < b->height; });
  return sorted;
}

}  // namespace

// The shown list gets the same shared object as the stored list, not a copy.
void SegmentSpawner::KeepUnbuiltPiece(const std::shared_ptr<FurnitureInstanceData>& data) {
  lv::engine::Debug::LogWarning("The piece " + data->id + " of " + data->itemId + " could not be built; it is kept as stored");
  if (RoomData* shown = CurrentRoomData().get()) shown->Furnitures.push_back(data);
}

void SegmentSpawner::KeepUnbuiltPieces(const FurnitureList& list) {
  RoomData* shown = CurrentRoomData().get();
  if (shown == nullptr) return;
  for (const std::shared_ptr<FurnitureInstanceData>& data : list) {
    if (data) shown->Furnitures.push_back(data);
  }
}

// Shared by both build paths for a piece that has an object. It is tracked under its stored id
// before InitFurniture runs, and marked as not new because it comes from a stored layout.
void SegmentSpawner::InitPiece(BaseFurnitureObject* furniture, const FurnitureInstanceData& data) {
  furniture->IsNew = false;
  furnitureManager->AddNewTrackObject(furniture, data.id);
  furniture->InitFurniture(roomManager, data);
  // A piece gets at most one of the three interactions. They are tried as resting furniture,
  // machine, then graphic board, and a later one is tried only when the earlier ones returned
  // null.
  if (roomManager != nullptr && RestingFurniture::TryAttach(*furniture, &roomManager->FurnitureInteractionManager) == nullptr) {
    if (MachineFurniture::TryAttach(*furniture, &roomManager->FurnitureInteractionManager) == nullptr) {
      GraphicBoard::TryAttach(*furniture, &roomManager->FurnitureInteractionManager);
    }
  }
}

lv::engine::Task<void> SegmentSpawner::SpawnRoomObjectsRoutine(std::shared_ptr<const FurnitureList> list) {
  if (!gridSystem->HasGrid() || !list) co_return;
  if (roomManager != nullptr) roomManager->NpcList.clear();
  const std::vector<std::shared_ptr<FurnitureInstanceData>> sorted = ByHeight(*list);
  std::weak_ptr<void> life = life_;
  for (const std::shared_ptr<FurnitureInstanceData>& data : sorted) {
    // A Ref rather than a plain pointer, because the object may be destroyed during the frame's
    // wait. Get() then gives null and the piece is kept as unbuilt instead of being initialised.
    lv::engine::Ref<BaseFurnitureObject> made =
        furnitureSetup ? furnitureSetup->CreateAndSetupFurniture(data->itemId, data->id) : nullptr;
    co_await lv::engine::NextFrame();
    if (life.expired()) co_return;
    if (BaseFurnitureObject* furniture = made.Get()) {
      InitPiece(furniture, *data);
    } else {
      KeepUnbuiltPiece(data);
    }
  }
  // Raised even when some pieces could not be built; it tells that the list was worked through.
  if (!OnCompleteFurnituresSetup.Empty()) OnCompleteFurnituresSetup.Invoke();
}

// The same steps as the routine without the frame between creating and initialising a piece.
// Nothing suspends here, so plain pointers and no lifetime test are enough.
void SegmentSpawner::InstantiateFurnitureData(const FurnitureList& list) {
  if (roomManager != nullptr) roomManager->NpcList.clear();
  for (const std::shared_ptr<FurnitureInstanceData>& data : ByHeight(list)) {
    BaseFurnitureObject* furniture = furnitureSetup ? furnitureSetup->CreateAndSetupFurniture(data->itemId, data->id) : nullptr;
    if (furniture != nullptr) {
      InitPiece(furniture, *data);
    } else {
      KeepUnbuiltPiece(data);
    }
  }
  if (!OnCompleteFurnituresSetup.Empty()) OnCompleteFurnituresSetup.Invoke();
}

void SegmentSpawner::ClonePreviousRoomData(const RoomData& data) {
  if (roomManager != nullptr) roomManager->SetPreviousRoomData(data.Clone(roomManager->PreviousRoomData()));
}

void SegmentSpawner::ResetAllRoomObject() {
  if (roomManager == nullptr) return;
  // The current action ends before the objects are discarded, so it does not go on with a piece
  // that is about to be destroyed.
  roomManager->EndActionCurrentObject();
  furnitureManager->DiscardAllObjects(true);
  // Holding the shared pointer keeps the saved layout alive while its list and ids are read below.
  std::shared_ptr<RoomData> saved = roomManager->PreviousRoomData();
  if (!saved) return;
  // The build appends unbuilt pieces to this list. Without clearing it, two such pieces would be
  // four after one reset.
  if (RoomData* shown = CurrentRoomData().get()) shown->Furnitures.clear();
  if (!gridSystem->HasGrid()) KeepUnbuiltPieces(saved->Furnitures);
  SpawnRoomObjects(&saved->Furnitures);
  ApplyMainSegmentData(*saved);
}

// Moves both containers together so that the pieces stay aligned with the grid cells.
void SegmentSpawner::SetPositionContainer(float x, float y, float z) {
  Segment* bound = segment.Get();
  if (bound == nullptr) return;
  if (GameObject* furniture = bound->FurnitureContainer()) furniture->transform()->SetPosition({x, y, z});
  if (GameObject* grid = bound->GridContainer()) grid->transform()->SetPosition({x, y, z});
}

}  // namespace Lumaville
